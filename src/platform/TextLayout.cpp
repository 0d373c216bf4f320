#include "platform/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

struct Glyph {
  char32_t code;
  size_t begin, end;  // byte range in the paragraph
};

constexpr char32_t ZERO_WIDTH_SPACE = 0x200B;

std::vector<Glyph> Decode(const std::string& s) {
  std::vector<Glyph> out;
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size()) len = 1;
    char32_t code = len == 1 ? c : c & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({code, i, i + len});
    i += len;
  }
  return out;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

// Characters that must not begin a line.
bool NoLineStart(char32_t c) {
  static const std::u32string marks =
      U"、。，．・：；？！ー」』）］｝〕〉》】〙〗〟’”ゝゞ々…‥ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵ"
      U"ヶ゛゜｡､｣"
      U").,!?:;]}%";
  return marks.find(c) != std::u32string::npos;
}

// Characters that must not end a line.
bool NoLineEnd(char32_t c) {
  static const std::u32string marks = U"「『（［｛〔〈《【〘〖〝‘“｢([{";
  return marks.find(c) != std::u32string::npos;
}

// May the line break just before glyph i?
bool CanBreakBefore(const std::vector<Glyph>& g, size_t i) {
  if (i == 0 || i >= g.size()) return false;
  char32_t prev = g[i - 1].code, next = g[i].code;
  if (IsSpace(next)) return false;  // break after the spaces, not before them
  if (NoLineStart(next) || NoLineEnd(prev)) return false;
  if (IsSpace(prev) || prev == ZERO_WIDTH_SPACE) return true;
  return IsCjk(prev) || IsCjk(next);
}

std::string Slice(const std::string& s, const std::vector<Glyph>& g, size_t from, size_t to) {
  // Trailing spaces do not count towards a line's width.
  while (to > from && IsSpace(g[to - 1].code)) --to;
  if (to <= from) return "";
  return TextLayout::StripInvisible(s.substr(g[from].begin, g[to - 1].end - g[from].begin));
}

void WrapParagraph(const std::string& p, int maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& lines) {
  auto g = Decode(p);
  size_t start = 0;
  auto fits = [&](size_t from, size_t to) { return measure(Slice(p, g, from, to)) <= maxWidth; };
  while (start < g.size()) {
    size_t end = g.size();
    if (!fits(start, end)) {
      // The longest run from `start` that fits (a line holds at least one glyph), found by halving:
      // measuring every prefix would cost a frame for a long speech.
      size_t lo = start + 1, hi = g.size() - 1;
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(start, mid))
          lo = mid;
        else
          hi = mid - 1;
      }
      // The first glyph that does not fit (never a space: spaces take no width at a line's end).
      size_t over = lo;
      if (over >= g.size()) {
        // One glyph left and it is wider than the line: it goes on a line of its own.
        lines.push_back(Slice(p, g, start, g.size()));
        break;
      }
      size_t at = over;
      while (at > start && !CanBreakBefore(g, at)) --at;
      if (at > start) {
        end = at;
      } else {
        // No break opportunity: cut the word here, but never put a closing mark at a line's start;
        // take the glyph before it along, or, on a line of one glyph, let the mark hang.
        end = over;
        if (NoLineStart(g[over].code))
          end = over - 1 > start ? over - 1 : over + 1;
        else if (over == start + 1 && NoLineEnd(g[start].code))
          end = over + 1;  // an opening bracket stays with what it opens
      }
    }
    lines.push_back(Slice(p, g, start, end));
    start = end;
    while (start < g.size() && IsSpace(g[start].code)) ++start;
  }
}

}  // namespace

std::string TextLayout::StripInvisible(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\xE2\x80\x8B") == 0) {
      i += 2;
      continue;
    }
    if (text[i] == '\r') continue;
    out += text[i];
  }
  return out;
}

std::vector<std::string> TextLayout::Lines(const std::string& text, int maxWidth, bool wrap,
                                           const Measure& measure) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    std::string paragraph = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    if (!wrap || paragraph.empty() || maxWidth <= 0)
      lines.push_back(StripInvisible(paragraph));
    else
      WrapParagraph(paragraph, maxWidth, measure, lines);
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return lines;
}

}  // namespace platform
