// When the browser's caption tick is next due. The page has no timer thread, so the frame
// loop asks; the rule lives here, apart from the page, so that it can be checked natively.
#pragma once

#include <cmath>

// Called once `now` has reached `due`: the next tick is due a period after this one was, not
// after the frame that saw it, so the ticks keep real time. Ticks missed while the page was
// held up are dropped, as the desktop's queue drops them: the result is always after `now`.
inline double NextCaptionDue(double due, double now, double periodMs) {
  due += periodMs;
  if (due <= now) due += periodMs * std::floor((now - due) / periodMs + 1);
  return due;
}
