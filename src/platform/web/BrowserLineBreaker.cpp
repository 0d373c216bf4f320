// The browser build's line breaker (it carries no ICU): words from the browser's Intl.Segmenter,
// which has the same Japanese dictionary as the desktop's ICU, over the script's own rules; where
// the browser has no Intl.Segmenter, the rules alone.
#include <emscripten.h>

#include "platform/WordLineBreaker.h"

// Marks in `starts` (one byte per code point, `count` of them) where words begin. Returns 0 when
// the browser has no segmenter or counts the text otherwise (stray bytes), else 1.
EM_JS(int, zolvani_word_starts, (const char* text, unsigned char* starts, int count), {
  if (typeof Intl == 'undefined' || typeof Intl.Segmenter != 'function') return 0;
  if (!Module.zolvaniWords) Module.zolvaniWords = new Intl.Segmenter('ja', {granularity : 'word'});
  var s = UTF8ToString(text);
  // Code point index of each UTF-16 index.
  var at = new Int32Array(s.length + 1);
  var n = 0;
  for (var i = 0; i < s.length; ++n) {
    at[i] = n;
    var c = s.charCodeAt(i);
    i += c >= 0xD800 && c <= 0xDBFF && i + 1 < s.length ? 2 : 1;
  }
  if (n != count) return 0;
  for (var segment of Module.zolvaniWords.segment(s))
    if (segment.index > 0) HEAPU8[starts + at[segment.index]] = 1;
  return 1;
});

namespace platform {

namespace {

bool BrowserWordStarts(const std::string& paragraph, std::vector<bool>& starts) {
  std::vector<unsigned char> marks(starts.size() + 1, 0);
  if (!zolvani_word_starts(paragraph.c_str(), marks.data(), static_cast<int>(starts.size()))) return false;
  for (size_t i = 0; i < starts.size(); ++i) starts[i] = marks[i] != 0;
  return true;
}

}  // namespace

std::unique_ptr<LineBreaker> MakeDefaultLineBreaker() {
  return std::make_unique<WordLineBreaker>(BrowserWordStarts);
}

}  // namespace platform
