// Without music.mid beside the page the run goes on, silent; the failed fetch of the tune is
// the only error the console shows.
import { captionTime, check, checkNoErrors, loudestOver, openDemo, siteWithout, startRun } from '../support/browser_lib.mjs';

const copy = siteWithout(['music.mid']);
const { page, messages, close } = await openDemo({ folder: copy.folder });
try {
  await startRun(page);
  const loudest = await loudestOver(page, 4);
  // The synth idles at a few parts in a hundred million (the music plays at about 0.01).
  check(loudest < 1e-5, `nothing is heard (RMS ${loudest})`);
  check((await captionTime(page)) > 2000, 'the run goes on');
  const missingTune = (m) => /404/.test(m.text) && m.url.endsWith('/music.mid');
  check(messages.some(missingTune), 'the page asked for music.mid');
  checkNoErrors(messages, 'no other page or console error', missingTune);
} finally {
  await close();
  copy.remove();
}
