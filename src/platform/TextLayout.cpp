#include "platform/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

using Kind = LineBreaker::Kind;

struct Paragraph {
  const std::string& text;
  std::vector<CodePoint> g;  // its code points
  std::vector<Kind> breaks;  // the break before each
};

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

std::string Slice(const Paragraph& p, size_t from, size_t to) {
  // Trailing spaces do not count towards a line's width.
  while (to > from && IsSpace(p.g[to - 1].code)) --to;
  if (to <= from) return "";
  return TextLayout::StripInvisible(p.text.substr(p.g[from].begin, p.g[to - 1].end - p.g[from].begin));
}

// A line of fewer glyphs than this looks left behind.
constexpr size_t SHORTEST_LINE = 3;

size_t Visible(const Paragraph& p, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i)
    if (!IsSpace(p.g[i].code) && p.g[i].code != 0x200B) ++n;
  return n;
}

using Ranges = std::vector<std::pair<size_t, size_t>>;

// How lines may end, from the best read to the fewest lines.
enum class Mode {
  PHRASES,  // between words, and between phrases where one of the last few places allows it
  WORDS,    // between words
  FILL,     // between words, but rather inside the next word than leave a line of a glyph or two
};

// Lines as glyph ranges, each as long as fits; a word wider than a line is cut inside.
Ranges Greedy(const Paragraph& p, int maxWidth, const TextLayout::Measure& measure, Mode mode) {
  Ranges out;
  const size_t n = p.g.size();
  const auto& kinds = p.breaks;
  size_t start = 0;
  auto fits = [&](size_t from, size_t to) { return measure(Slice(p, from, to)) <= maxWidth; };
  while (start < n) {
    size_t end = n;
    if (!fits(start, end)) {
      // The longest run from `start` that fits (a line holds at least one glyph), found by halving:
      // measuring every prefix would cost a frame for a long speech.
      size_t lo = start + 1, hi = n - 1;
      while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(start, mid))
          lo = mid;
        else
          hi = mid - 1;
      }
      const size_t over = lo;  // the first glyph that does not fit
      if (over >= n) {
        // One glyph left and it is wider than the line: it goes on a line of its own.
        out.emplace_back(start, n);
        break;
      }
      // The last break between words (when filling, not one that leaves a line of a glyph or two
      // where three fit).
      const bool roomy = mode == Mode::FILL && Visible(p, start, over) >= SHORTEST_LINE;
      size_t at = over;
      while (at > start && (kinds[at] < Kind::WORD || (roomy && Visible(p, start, at) < SHORTEST_LINE))) --at;
      if (at > start) {
        end = at;
        if (mode == Mode::PHRASES && kinds[at] < Kind::PHRASE) {
          // Among the places in the last third of the line, a phrase's end reads best.
          size_t reach = std::max<size_t>(SHORTEST_LINE, (over - start) / 3);
          size_t floor = over - start > reach ? over - reach : start + 1;
          floor = std::max(floor, std::min(at, start + SHORTEST_LINE));
          for (size_t i = at; i-- > floor;)
            if (kinds[i] == Kind::PHRASE) {
              end = i;
              break;
            }
        }
      } else {
        // The word is wider than the line: cut it at the last place that allows it, or, on a line
        // of one glyph, let what may not start a line hang on it.
        at = over;
        while (at > start && kinds[at] < Kind::INSIDE) --at;
        if (at > start) {
          end = at;
        } else {
          end = over + 1;
          while (end < n && kinds[end] == Kind::NONE) ++end;
        }
      }
    }
    out.emplace_back(start, end);
    start = end;
    while (start < n && IsSpace(p.g[start].code)) ++start;
  }
  return out;
}

// Longer runs are not split again: the search would cost a frame.
constexpr size_t RESPLIT_LIMIT = 48;

struct Split {
  bool found = false;
  size_t cuts = 0, shortest = 0;
  Ranges lines;
};

// The split of [from, to) into `count` lines that fit, each of SHORTEST_LINE glyphs at least, that
// cuts the fewest words and, among those, has the longest shortest line.
void Resplit(const Paragraph& p, size_t from, size_t to, size_t count, int maxWidth,
             const TextLayout::Measure& measure, Ranges sofar, Split& best) {
  auto score = [&](const Ranges& lines) {
    size_t cuts = 0, shortest = SIZE_MAX;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) cuts += p.breaks[lines[i].first] < Kind::WORD;
      shortest = std::min(shortest, Visible(p, lines[i].first, lines[i].second));
    }
    return std::make_pair(cuts, shortest);
  };
  auto fits = [&](size_t a, size_t b) {
    return Visible(p, a, b) >= SHORTEST_LINE && measure(Slice(p, a, b)) <= maxWidth;
  };
  if (count == 1) {
    if (!fits(from, to)) return;
    sofar.emplace_back(from, to);
    auto [cuts, shortest] = score(sofar);
    if (!best.found || cuts < best.cuts || (cuts == best.cuts && shortest > best.shortest))
      best = {true, cuts, shortest, sofar};
    return;
  }
  for (size_t at = from + 1; at < to; ++at) {
    if (p.breaks[at] == Kind::NONE || !fits(from, at)) continue;
    Ranges next = sofar;
    next.emplace_back(from, at);
    size_t start = at;
    while (start < to && IsSpace(p.g[start].code)) ++start;
    Resplit(p, start, to, count - 1, maxWidth, measure, next, best);
  }
}

// How many lines begin inside a word.
size_t Cuts(const Paragraph& p, const Ranges& lines) {
  size_t n = 0;
  for (size_t i = 1; i < lines.size(); ++i) n += p.breaks[lines[i].first] < Kind::WORD;
  return n;
}

void WrapParagraph(const std::string& text, int maxWidth, const TextLayout::Measure& measure, bool balanced,
                   TextLayout::Result& result) {
  Paragraph p{text, DecodeUtf8(text), LineBreaker::Current().Breaks(text)};
  // The best read of the three that needs the fewest lines.
  Mode mode = Mode::PHRASES;
  Ranges best = Greedy(p, maxWidth, measure, mode);
  for (Mode other : {Mode::WORDS, Mode::FILL}) {
    if (best.size() < 2) break;
    Ranges lines = Greedy(p, maxWidth, measure, other);
    if (lines.size() < best.size()) {
      best = std::move(lines);
      mode = other;
    }
  }
  if (best.size() > 1) {
    // Balanced: the narrowest width that needs no more lines and cuts no more words, so the lines
    // come out even.
    const size_t cuts = Cuts(p, best);
    int lo = 1, hi = maxWidth;
    while (balanced && lo < hi) {
      int mid = lo + (hi - lo) / 2;
      Ranges lines = Greedy(p, mid, measure, mode);
      if (lines.size() <= best.size() && Cuts(p, lines) <= cuts)
        hi = mid;
      else
        lo = mid + 1;
    }
    if (hi < maxWidth) best = Greedy(p, hi, measure, mode);
    // A last line of one or two glyphs: the last two (or three) lines are split again, each of three
    // glyphs at least, with as few words cut as can be.
    const size_t n = best.size();
    if (Visible(p, best[n - 1].first, best[n - 1].second) < SHORTEST_LINE)
      for (size_t count = 2; count <= std::min<size_t>(3, n); ++count) {
        const size_t from = best[n - count].first, to = best[n - 1].second;
        if (to - from > RESPLIT_LIMIT) break;
        Split split;
        Resplit(p, from, to, count, maxWidth, measure, {}, split);
        // A whole short word (です) is kept rather than cut another word; a piece of one is not.
        const Ranges tail(best.end() - static_cast<std::ptrdiff_t>(count), best.end());
        const size_t allowed = Cuts(p, tail) + (p.breaks[best[n - 1].first] < Kind::WORD ? 1 : 0);
        if (split.found && split.cuts <= allowed) {
          best.resize(n - count);
          best.insert(best.end(), split.lines.begin(), split.lines.end());
          break;
        }
      }
  }
  for (size_t i = 0; i < best.size(); ++i) {
    result.lines.push_back(Slice(p, best[i].first, best[i].second));
    if (i > 0 && p.breaks[best[i].first] < Kind::WORD) result.cutsWord = true;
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

TextLayout::Result TextLayout::Wrap(const std::string& text, int maxWidth, bool wrap, const Measure& measure,
                                    bool balanced) {
  Result result;
  size_t from = 0;
  while (true) {
    size_t nl = text.find('\n', from);
    std::string paragraph = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
    if (!wrap || paragraph.empty() || maxWidth <= 0)
      result.lines.push_back(StripInvisible(paragraph));
    else
      WrapParagraph(paragraph, maxWidth, measure, balanced, result);
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return result;
}

std::vector<std::string> TextLayout::Lines(const std::string& text, int maxWidth, bool wrap,
                                           const Measure& measure, bool balanced) {
  return Wrap(text, maxWidth, wrap, measure, balanced).lines;
}

}  // namespace platform
