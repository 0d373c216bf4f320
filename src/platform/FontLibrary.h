#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace platform {

// The game's two faces, found through fontconfig: a proportional one for labels ("VL PGothic" by
// default, or $ZOLVANI_FONT) and a monospaced one for Text::font == "mono" ("VL Gothic", or
// $ZOLVANI_MONO_FONT). Fonts are opened once per pixel size and kept while they are used: each size
// holds its own copy of the face's tables (most of a megabyte for these faces), and fitting a long
// text tries many sizes once.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font file for a family name through fontconfig; "" when nothing matches at all.
  static std::string FindFile(const std::string& family);
  // Finds the proportional face and reads its file on a thread of its own, for the libraries made
  // after: reading fontconfig's configuration and the file takes tens of ms that a window's first
  // frame would otherwise wait for. Call it first thing; calling it again does nothing.
  static void FindEarly();

  // The face for a label's `font` ("" or "mono") at a pixel size, drawing glyph outlines of
  // `outline` pixels when that is above 0; nullptr when no font file opens. Outlined and plain
  // faces are separate fonts: switching one font's outline would throw away its glyph cache.
  _TTF_Font* Get(const std::string& face, int pixelSize, bool bold, int outline = 0);
  const std::string& FileOf(const std::string& face);
  // Closes the sizes not asked for in the last UNSEEN_FRAMES frames; what Get gave in this frame stays.
  void EndFrame();
  size_t OpenFonts() const { return fonts.size(); }
  static constexpr long UNSEEN_FRAMES = 180;
  // Set when a face could not be found or opened (logged once by the caller).
  const std::string& LastError() const { return lastError; }
  // A font file's bytes, shared by every size opened from it.
  struct FileBytes;

 private:
  struct Closer {
    void operator()(_TTF_Font* f) const;
  };
  std::map<std::string, std::string> files;
  std::map<std::string, std::shared_ptr<const FileBytes>> bytes;
  struct Open {
    std::unique_ptr<_TTF_Font, Closer> font;
    long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int>, Open> fonts;
  long frame = 0;
  std::string lastError;
};

}  // namespace platform
