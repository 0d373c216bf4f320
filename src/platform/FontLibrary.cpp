#include "platform/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#if !defined(__EMSCRIPTEN__) && __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ZOLVANI_MAP_FONTS 1
#endif

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <tuple>

namespace platform {

void FontLibrary::Closer::operator()(_TTF_Font* f) const {
  if (f && TTF_WasInit()) TTF_CloseFont(f);
}

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

#ifdef __EMSCRIPTEN__
// A browser has no font lookup, and every byte is downloaded: one face is packed, the proportional
// one (no screen uses the monospaced face; a label that asked for it would get this one).
std::string FontLibrary::FindFile(const std::string&) {
  return "/fonts/VL-PGothic-Regular.ttf";
}
#else
std::string FontLibrary::FindFile(const std::string& family) {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return path;
  // Japanese, so that a fallback (when the family is missing) still has kana and kanji.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}
#endif

namespace {

std::string FamilyOf(const std::string& face) {
  const char* env = std::getenv(face == "mono" ? "ZOLVANI_MONO_FONT" : "ZOLVANI_FONT");
  return env && *env ? env : (face == "mono" ? "VL Gothic" : "VL PGothic");
}

}  // namespace

// On the desktop the file is mapped, not read: only the pages of the glyphs drawn become memory
// (a Japanese face is megabytes of glyphs, of which a screen draws a few hundred), and they are the
// system's page cache, given back under pressure. The browser's files are in memory already.
struct FontLibrary::FileBytes {
  const char* data = nullptr;
  size_t size = 0;
  std::string read;
#ifdef ZOLVANI_MAP_FONTS
  void* mapped = nullptr;
  ~FileBytes() {
    if (mapped) munmap(mapped, size);
  }
#endif
};

namespace {

std::shared_ptr<const FontLibrary::FileBytes> ReadFile(const std::string& file) {
  auto out = std::make_shared<FontLibrary::FileBytes>();
#ifdef ZOLVANI_MAP_FONTS
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
    void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      out->mapped = at;
      out->data = static_cast<const char*>(at);
      out->size = static_cast<size_t>(st.st_size);
    }
  }
  if (fd >= 0) close(fd);
  if (out->data) return out;
#endif
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size > 0) {
    out->read.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(out->read.data(), size)) out->read.clear();
  }
  out->data = out->read.data();
  out->size = out->read.size();
  return out;
}

struct Early {
  std::string family, file;
  std::shared_ptr<const FontLibrary::FileBytes> bytes;
};

std::shared_future<Early>& EarlyFace() {
  static std::shared_future<Early> early;
  return early;
}

}  // namespace

void FontLibrary::FindEarly() {
#if !defined(ZOLVANI_NO_THREADS) && !defined(__EMSCRIPTEN__)
  static std::once_flag once;
  std::call_once(once, [] {
    EarlyFace() = std::async(std::launch::async, [] {
                    Early e;
                    e.family = FamilyOf("");
                    e.file = FindFile(e.family);
                    if (!e.file.empty()) e.bytes = ReadFile(e.file);
                    return e;
                  }).share();
  });
#endif
}

const std::string& FontLibrary::FileOf(const std::string& face) {
  auto it = files.find(face);
  if (it != files.end()) return it->second;
  std::string family = FamilyOf(face);
  std::string file;
  const std::shared_future<Early>& early = EarlyFace();
  if (face.empty() && early.valid() && early.get().family == family) {
    file = early.get().file;
    if (early.get().bytes) bytes[file] = early.get().bytes;
  } else {
    file = FindFile(family);
  }
  if (file.empty()) lastError = "no font found for \"" + family + "\" (install fonts-vlgothic)";
  return files[face] = file;
}

_TTF_Font* FontLibrary::Get(const std::string& face, int pixelSize, bool bold, int outline) {
  std::string key = face == "mono" ? "mono" : "";
  if (pixelSize < 1) pixelSize = 1;
  if (outline < 0) outline = 0;
  auto id = std::make_tuple(key, pixelSize, bold, outline);
  auto it = fonts.find(id);
  if (it != fonts.end()) {
    it->second.lastUsed = frame;
    return it->second.font.get();
  }
  const std::string& file = FileOf(key);
  if (file.empty()) return nullptr;
  std::shared_ptr<const FileBytes>& data = bytes[file];
  if (!data) data = ReadFile(file);
  TTF_Font* font =
      data->size == 0
          ? nullptr
          : TTF_OpenFontRW(SDL_RWFromConstMem(data->data, static_cast<int>(data->size)), 1, pixelSize);
  if (!font) {
    lastError = "cannot open font " + file + ": " + TTF_GetError();
    return nullptr;
  }
  // VL Gothic has no bold face; the outline of a synthetic bold reads well enough for headings.
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return fonts.emplace(id, Open{std::unique_ptr<TTF_Font, Closer>(font), frame}).first->second.font.get();
}

void FontLibrary::EndFrame() {
  for (auto it = fonts.begin(); it != fonts.end();)
    it = it->second.lastUsed + UNSEEN_FRAMES < frame ? fonts.erase(it) : std::next(it);
  ++frame;
}

}  // namespace platform
