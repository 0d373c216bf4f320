/*
 * Estimates from its text alone how costly an SVG is to rasterise, and words the limit it passes.
 * Count walks the tags and their attributes in one pass without building a tree, handing path data
 * to PathSegments and corner lists to Numbers, which both step through the text with SkipNumber.
 * Exceeded then checks the totals. Malformed text does not stop the scan: every loop moves
 * forward, and an unclosed quote runs to the end of the text.
 */
#include "platform/SvgLimits.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The numbers each path command takes per segment (0: closes the path; -1: not a command).
int Arity(char c) {
  switch (c) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't':
      return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v':
      return 1;
    case 'C':
    case 'c':
      return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q':
      return 4;
    case 'A':
    case 'a':
      return 7;
    case 'Z':
    case 'z':
      return 0;
    default:
      return -1;
  }
}

// Skips one number at `i` ("-1.5e3", ".5"); false when there is none.
bool SkipNumber(const std::string& s, size_t& i, size_t end) {
  // Works on a copy, so `i` stays put when there is no number and the caller can step past the
  // character itself.
  size_t j = i;
  if (j < end && (s[j] == '+' || s[j] == '-')) ++j;
  size_t digits = 0;
  while (j < end && IsDigit(s[j])) ++j, ++digits;
  if (j < end && s[j] == '.') {
    ++j;
    while (j < end && IsDigit(s[j])) ++j, ++digits;
  }
  // Digits on either side of the point will do, so "5." and ".5" are numbers while "-." is not.
  if (digits == 0) return false;
  // The exponent belongs to the number only if a digit follows it: in "2em" the number ends after
  // the 2.
  if (j < end && (s[j] == 'e' || s[j] == 'E')) {
    size_t k = j + 1;
    if (k < end && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < end && IsDigit(s[k])) {
      while (k < end && IsDigit(s[k])) ++k;
      j = k;
    }
  }
  i = j;
  return true;
}

// A curve or an arc is drawn as several straight pieces, and costs the rasteriser as much.
constexpr size_t CURVE_WEIGHT = 4;

// Segments of path data: each command counts once per set of its numbers ("L 1 2 3 4" is two lines).
size_t PathSegments(const std::string& s, size_t from, size_t end) {
  size_t segments = 0, numbers = 0;
  int arity = -1;
  size_t weight = 1;
  // Books the command that has just ended. "M 0 0 10 0 10 10" holds 6 numbers at 2 each, so 3
  // segments; a "c" with 12 numbers is 2 curves, so 8. A command short of numbers still counts as
  // one, and numbers before the first command count for nothing.
  auto finish = [&] {
    if (arity > 0)
      segments += std::max<size_t>(1, numbers / static_cast<size_t>(arity)) * weight;
    else if (arity == 0)
      segments += 1;
    numbers = 0;
  };
  for (size_t i = from; i < end;) {
    // Numbers need no separator between them: "1-2" and "0.5.5" are two each.
    if (SkipNumber(s, i, end)) {
      ++numbers;
      continue;
    }
    // A character that is no command, such as a comma, is stepped over without ending the current
    // command.
    if (int a = Arity(s[i]); a >= 0) {
      finish();
      arity = a;
      weight = std::strchr("CcSsQqTtAa", s[i]) ? CURVE_WEIGHT : 1;
    }
    ++i;
  }
  // The last command has no successor to close it.
  finish();
  return segments;
}

// Count halves this for a list of corners, as each is an x and a y: "0,0 10,0 10,10" has six
// numbers and three corners.
size_t Numbers(const std::string& s, size_t from, size_t end) {
  size_t numbers = 0;
  for (size_t i = from; i < end;) {
    if (SkipNumber(s, i, end))
      ++numbers;
    else
      ++i;
  }
  return numbers;
}

}  // namespace

SvgLimits::Counts SvgLimits::Count(const std::string& svg) {
  Counts counts;
  const size_t size = svg.size();
  size_t i = 0;
  while (i < size) {
    size_t open = svg.find('<', i);
    if (open == std::string::npos || open + 1 >= size) break;
    i = open + 1;
    if (!std::isalpha(static_cast<unsigned char>(svg[i]))) continue;  // an end tag, a comment, <?xml
    size_t nameEnd = i;
    while (nameEnd < size && !IsSpace(svg[nameEnd]) && svg[nameEnd] != '>' && svg[nameEnd] != '/') ++nameEnd;
    ++counts.elements;
    const size_t nameLength = nameEnd - i;
    if (nameLength == 4 && svg.compare(i, 4, "stop") == 0) ++counts.stops;
    // The attributes, up to the end of the tag.
    i = nameEnd;
    while (i < size && svg[i] != '>') {
      if (IsSpace(svg[i]) || svg[i] == '/') {
        ++i;
        continue;
      }
      const size_t attr = i;
      while (i < size && !IsSpace(svg[i]) && svg[i] != '=' && svg[i] != '>') ++i;
      const std::string name = svg.substr(attr, i - attr);
      while (i < size && IsSpace(svg[i])) ++i;
      // An attribute without a value is left behind here, and the loop goes on from the character
      // that ended it.
      if (i >= size || svg[i] != '=') continue;
      ++i;
      while (i < size && IsSpace(svg[i])) ++i;
      if (i >= size || (svg[i] != '"' && svg[i] != '\'')) continue;
      const char quote = svg[i++];
      // Jumping to the matching quote keeps a '>' or the other kind of quote inside the value from
      // ending it or the tag.
      size_t close = svg.find(quote, i);
      if (close == std::string::npos) close = size;
      // The whole name is compared, so "id" is not taken for path data.
      if (name == "d")
        counts.segments += PathSegments(svg, i, close);
      else if (name == "points")
        counts.segments += Numbers(svg, i, close) / 2;
      i = close + 1;
    }
  }
  return counts;
}

std::string SvgLimits::Exceeded(size_t bytes, const Counts& counts) {
  auto over = [](size_t n, const char* what, size_t limit) {
    return "holds " + std::to_string(n) + " " + what + ", more than " + std::to_string(limit);
  };
  // Only the first limit passed is reported, and a value equal to its limit is still allowed. The
  // shift rounds down to whole KB: 1500000 bytes read as 1464 KB.
  if (bytes > MAX_BYTES)
    return "is " + std::to_string(bytes >> 10) + " KB, more than " + std::to_string(MAX_BYTES >> 10) + " KB";
  if (counts.segments > MAX_SEGMENTS) return over(counts.segments, "path segments", MAX_SEGMENTS);
  if (counts.stops > MAX_STOPS) return over(counts.stops, "gradient stops", MAX_STOPS);
  if (counts.elements > MAX_ELEMENTS) return over(counts.elements, "elements", MAX_ELEMENTS);
  return {};
}

}  // namespace platform
