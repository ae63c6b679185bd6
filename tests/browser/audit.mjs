// The built page as Lighthouse scores it (mobile and desktop: performance, accessibility, best
// practices, SEO) and the accessibility rules axe-core finds broken, before the click. A
// measurement for the web bench, not a test: Lighthouse's performance figure is timing.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { findChromium, openDemo, site, sourceDir } from '../support/browser_lib.mjs';

const { serveFolder } = await import(join(sourceDir, 'site', 'serve.mjs'));
// The audit's tools are no part of the page or its tests: the web bench installs them apart.
const tools = process.env.AUDIT_TOOLS || join(sourceDir, 'build', 'audit-tools');
const lighthouse = join(tools, 'node_modules', '.bin', 'lighthouse');

const { server, url } = await serveFolder(site);
try {
  for (const preset of ['mobile', 'desktop']) {
    // Run beside this process, which serves the page meanwhile.
    const { stdout } = await promisify(execFile)(lighthouse, [
      url, '--output=json', '--quiet', '--only-categories=performance,accessibility,best-practices,seo',
      ...(preset === 'desktop' ? ['--preset=desktop'] : []),
      // The page before the click draws no WebGL: Chromium as it comes, headless.
      '--chrome-flags=--headless=new --no-sandbox',
    ], { env: { ...process.env, CHROME_PATH: findChromium() }, maxBuffer: 64 << 20, encoding: 'utf8' });
    const report = JSON.parse(stdout);
    const scores = Object.values(report.categories).map((c) => `${c.title} ${Math.round(100 * c.score)}`);
    const failed = Object.values(report.audits).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary').map((a) => a.id);
    const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift']
      .map((id) => `${id} ${report.audits[id].displayValue}`);
    console.log(`lighthouse ${preset}: ${scores.join(', ')}${failed.length ? ` (failed: ${failed.join(', ')})` : ''}; ${metrics.join(', ')}`);
  }
} finally {
  await new Promise((done) => server.close(done));
}

const axeSource = readFileSync(join(tools, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const { page, close } = await openDemo();
try {
  await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => window.axe.run(document));
  console.log(`axe-core: ${result.violations.length} violations${result.violations.map((v) => `\n  ${v.id}: ${v.help} (${v.nodes.length})`).join('')}`);
} finally {
  await close();
}
