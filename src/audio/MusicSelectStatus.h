#pragma once

namespace zolvani {

enum class MUSIC_SELECT_STATUS { SELECTING = 0, SELECTED = 1 };

// What the sound manager asks of the music select manager: whether a piece is still being chosen.
class MusicSelectStatus {
 public:
  virtual ~MusicSelectStatus() = default;
  virtual MUSIC_SELECT_STATUS GetMusicSelectStatus() const = 0;
};

}  // namespace zolvani
