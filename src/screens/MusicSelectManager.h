#pragma once
#include <string>
#include <vector>

#include "audio/MusicSelectStatus.h"
#include "audio/SoundManager.h"
#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"

namespace zolvani {

class Music;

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
  engine::ScrollSnap* ScrollSnap() const { return scrollSnap.Get(); }
  Music* MusicOnPanel(int panel) const;
  // The piece announced on this visit, or -1.
  int AnnouncedMusicNo() const { return announcedMusicNo; }

 private:
  // What the scene holds for this manager; the labels of fixed texts name their catalogue entries.
  engine::Need<engine::Text> hiyokoText{this, "HiyokoText", "musicSelectHiyokoText"};
  engine::Need<SoundManager> soundManager{this, "SoundManager"};  // the scene's own: it asks our status
  engine::Need<engine::ScrollSnap> scrollSnap{this, "MusicScroll-Snap"};
  std::vector<engine::Handle> musicList;
  engine::Handle playingMusic;
  MUSIC_SELECT_STATUS musicSelectStatus = MUSIC_SELECT_STATUS::SELECTING;
  engine::Need<engine::Text> musicTitle{this, "MusicTitle"};
  engine::Need<engine::Text> difficultyNumText{this, "DifficultyNumText"};
  engine::Need<engine::Object> quizTypeSelectPanel{this, "QuizTypeSelectPanel"};
  engine::Need<engine::Text> musicDetailText{this, "MusicDetailText"};
  int previousSelectedMusicNo = 0;
  engine::Need<engine::Object> infoPanel{this, "InfoPanel"};
  engine::Need<engine::Object> infoWindow{this, "InfoWindow"};
  engine::Need<engine::Text> infoText{this, "InfoText"};
  engine::Need<engine::Text> infoMusicNameText{this, "InfoMusicNameText"};

  engine::Need<engine::Text> musicSelectText{this, "musicSelectText", "musicSelectText"};
  engine::Need<engine::Text> backText{this, "BackDecidePanelBackButtonText", "backText"};
  engine::Need<engine::Text> decideText{this, "BackDecidePanelDecideButtonText", "decideText"};
  engine::Need<engine::Text> difficultyText{this, "DifficultyText", "difficultyText"};
  engine::Need<engine::Text> element2NameText{this, "Element2NameButtonText", "element2Name"};
  engine::Need<engine::Text> formula2NameText{this, "Formula2NameButtonText", "formula2Name"};
  engine::Need<engine::Text> name2ElementText{this, "Name2ElementButtonText", "name2Element"};
  engine::Need<engine::Text> name2FormulaText{this, "Name2FormulaButtonText", "name2Formula"};
  engine::Need<engine::Text> quizTypeReturnText{this, "ReturnButtonPanelReturnButtonText", "backText"};
  engine::Need<engine::Text> quizTypeSelectText{this, "QuizTypeSelectText", "quizTypeSelectText"};

  // The arrows, put away where they cannot turn the list.
  engine::Need<engine::Button> previousButton{this, "PreviousMusicButton"};
  engine::Need<engine::Button> nextButton{this, "NextMusicButton"};
  // Takes no press until the announcement has opened.
  engine::Need<engine::Button> infoCloseButton{this, "InfoCloseButton"};
  engine::Need<engine::Object> firstQuizTypeButton{this, "Element2NameButton"};

 private:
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
  // An arrow that cannot turn the list (back on the first piece, on at the last) is put away.
  void ShowArrows();
  void SetSpeech(const std::string& text);
  // After a scene that could not be loaded: browsing again, with the preview.
  void Reopen();
  bool infoOpen = false;
  int announcedMusicNo = -1;
};

}  // namespace zolvani
