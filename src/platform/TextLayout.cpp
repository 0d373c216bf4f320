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

enum class Script { HIRAGANA, KATAKANA, KANJI, MARK, OTHER };

Script ScriptOf(char32_t c) {
  if (c >= 0x3041 && c <= 0x309F) return Script::HIRAGANA;
  if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F)) return Script::KATAKANA;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
      c == 0x3005)
    return Script::KANJI;
  if (IsCjk(c)) return Script::MARK;
  return Script::OTHER;
}

// How much a break before glyph i splits a word (0 none, 3 most). Japanese has no spaces, so the
// change of script stands in for a word's edge: a kanji stem keeps its kana ending (答え), and a
// katakana loanword stays whole where it can.
int BreakCost(const std::vector<Glyph>& g, size_t i) {
  char32_t prev = g[i - 1].code, next = g[i].code;
  if (IsSpace(prev) || prev == ZERO_WIDTH_SPACE || NoLineStart(prev) || NoLineEnd(next)) return 0;
  Script a = ScriptOf(prev), b = ScriptOf(next);
  if (a == Script::MARK || b == Script::MARK) return 0;
  if (a == Script::KANJI && b == Script::HIRAGANA) return 3;
  if (a == Script::KATAKANA && b == Script::KATAKANA) return 3;
  if (a != b) return 1;
  return 2;
}

std::string Slice(const std::string& s, const std::vector<Glyph>& g, size_t from, size_t to) {
  // Trailing spaces do not count towards a line's width.
  while (to > from && IsSpace(g[to - 1].code)) --to;
  if (to <= from) return "";
  return TextLayout::StripInvisible(s.substr(g[from].begin, g[to - 1].end - g[from].begin));
}

// A line of fewer glyphs than this looks left behind.
constexpr size_t SHORTEST_LINE = 3;

using Ranges = std::vector<std::pair<size_t, size_t>>;

// Lines as glyph ranges, each as long as fits; with `keepWords`, broken at the place that splits a
// word least among the last few that fit.
Ranges Greedy(const std::string& p, const std::vector<Glyph>& g, int maxWidth,
              const TextLayout::Measure& measure, bool keepWords) {
  Ranges out;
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
        out.emplace_back(start, g.size());
        break;
      }
      size_t at = over;
      while (at > start && !CanBreakBefore(g, at)) --at;
      if (at > start && !keepWords) {
        end = at;
      } else if (at > start) {
        // Among the break places in the last third of the line, the one that splits a word least.
        size_t reach = std::max<size_t>(SHORTEST_LINE, (over - start) / 3);
        size_t floor = over - start > reach ? over - reach : start + 1;
        floor = std::max(floor, std::min(at, start + SHORTEST_LINE));
        size_t best = at;
        int bestCost = BreakCost(g, at);
        for (size_t i = at; i-- > floor && bestCost > 0;)
          if (CanBreakBefore(g, i) && BreakCost(g, i) < bestCost) {
            best = i;
            bestCost = BreakCost(g, i);
          }
        end = best;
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
    out.emplace_back(start, end);
    start = end;
    while (start < g.size() && IsSpace(g[start].code)) ++start;
  }
  return out;
}

size_t Visible(const std::vector<Glyph>& g, std::pair<size_t, size_t> r) {
  size_t n = 0;
  for (size_t i = r.first; i < r.second; ++i)
    if (!IsSpace(g[i].code) && g[i].code != ZERO_WIDTH_SPACE) ++n;
  return n;
}

void WrapParagraph(const std::string& p, int maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& lines) {
  auto g = Decode(p);
  Ranges best = Greedy(p, g, maxWidth, measure, true);
  // Keeping words whole is worth it only while it costs no extra line.
  bool keepWords = true;
  if (best.size() > 1) {
    Ranges plain = Greedy(p, g, maxWidth, measure, false);
    if (plain.size() < best.size()) {
      best = std::move(plain);
      keepWords = false;
    }
  }
  if (best.size() > 1) {
    // Balanced: the narrowest width that needs no more lines, so the lines come out even.
    int lo = 1, hi = maxWidth;
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (Greedy(p, g, mid, measure, keepWords).size() <= best.size())
        hi = mid;
      else
        lo = mid + 1;
    }
    if (hi < maxWidth) best = Greedy(p, g, hi, measure, keepWords);
    // A last line of one or two glyphs takes a few from the line before, where a break allows it.
    size_t n = best.size();
    if (n > 1 && Visible(g, best[n - 1]) < SHORTEST_LINE) {
      auto& prev = best[n - 2];
      auto& last = best[n - 1];
      for (size_t at = last.first; at-- > prev.first + 1;) {
        if (Visible(g, {prev.first, at}) < SHORTEST_LINE) break;
        if (!CanBreakBefore(g, at)) continue;
        if (measure(Slice(p, g, at, last.second)) > maxWidth) break;
        if (Visible(g, {at, last.second}) >= SHORTEST_LINE) {
          prev.second = at;
          last.first = at;
          break;
        }
      }
    }
  }
  for (auto& [from, to] : best) lines.push_back(Slice(p, g, from, to));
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
