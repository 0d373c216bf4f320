#pragma once
#include <string>
#include <vector>

#include "audio/MusicSelectStatus.h"
#include "engine/Object.h"
#include "managers/AbstractManager.h"

namespace engine {
class ScrollSnap;
class Text;
}  // namespace engine

namespace zolvani {

class Music;
class SoundManager;

// Music select ("MusicSelect"): the pieces on a paged list in unlock order, starting with the one
// last chosen; a preview of each unlocked piece; the announcement of a piece the last stage
// unlocked; and the choice of question type that starts the stage.
class MusicSelectManager : public AbstractManager, public MusicSelectStatus {
 public:
  static constexpr const char* SCENE_NAME = "MusicSelect";
  static constexpr const char* OBJECT_NAME = "MusicSelectManager";
  static constexpr const char* PANEL_PREFIX = "MusicSelectPanel";
  static constexpr const char* LOCKED_TITLE = "????????";
  static constexpr float INFO_WINDOW_SECONDS = 0.5f;

  const char* TypeName() const override { return "MusicSelectManager"; }
  void Awake() override;
  void Start() override;

  MUSIC_SELECT_STATUS GetMusicSelectStatus() const override { return musicSelectStatus; }
  void SetMusicSelectStatus(MUSIC_SELECT_STATUS status) { musicSelectStatus = status; }

  // Handlers.
  void MusicChange();
  void CloseInfoPanel();
  void OnDecideButton();
  void OnQuizTypeDecideButton(engine::Object* button);
  void OnQuizTypeReturnButton();
  void OnLocalQuizDecideButton();
  void OnReturnButton(engine::Object* button);

  // The number of the piece on the current panel.
  int GetSelectedMusicNo() const;
  // 1 to 4 by the question-type button's name; -1 for any other.
  static int GetQuizType(const engine::Object* button);
  bool CanSelect(int musicNo) const;
  // Whether the announcement of a newly unlocked piece is on screen.
  bool IsInfoPanelOpen() const { return infoOpen; }
  engine::ScrollSnap* ScrollSnap() const { return scrollSnap; }
  Music* MusicOnPanel(int panel) const;

  engine::Handle hiyokoText;
  SoundManager* soundManager = nullptr;
  engine::ScrollSnap* scrollSnap = nullptr;
  std::vector<engine::Handle> musicList;
  engine::Handle playingMusic;
  MUSIC_SELECT_STATUS musicSelectStatus = MUSIC_SELECT_STATUS::SELECTING;
  engine::Handle musicTitle;
  engine::Handle difficultyNumText;
  engine::Handle quizTypeSelectPanel;
  engine::Handle musicDetailText;
  int previousSelectedMusicNo = 0;
  engine::Handle infoPanel;
  engine::Handle infoWindow;
  engine::Handle infoText;
  engine::Handle infoMusicNameText;

 private:
  void InitLocalize();
  void MakeMusicList();
  Music* LoadMusic(int musicNo);
  bool UnlockPerform();
  int GetUnLockPerformNum();
  std::string GetMusicName(int musicNo) const;
  void OpenInfoPanel();
  std::string GetDetailTextOnLock() const;
  void DifficultyStar(const Music& music);
  int CurrentPanel() const;
  void StopPreview();
  // Shows or hides the question-type panel; what lies under it takes no press meanwhile.
  void ShowQuizTypePanel(bool shown);
  void SetSpeech(const std::string& text);
  // After a scene that could not be loaded: browsing again, with the preview.
  void Reopen();
  bool infoOpen = false;
};

}  // namespace zolvani
