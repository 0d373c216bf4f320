#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "play/MissLog.h"

namespace zolvani {

// A list of questions over the screen, a page of rows at a time: the question, its right answer and a
// note (what was pressed, or how often it was missed). Closing it leaves the screen beneath as it was.
class MissListPanel : public engine::Component {
 public:
  struct Line {
    std::string question;
    std::string answer;
    std::string note;
  };
  // A session's misses as lines: the note says what was pressed, or that the question was let pass.
  static std::vector<Line> Lines(const std::vector<MissLog::Miss>& misses);

  // How far "close" moves left to make room for a second button (the second sits as far right).
  static constexpr float CLOSE_SHIFT = 150.0f;

  const char* TypeName() const override { return "MissListPanel"; }
  void Start() override;

  // The title's catalogue entry ("missListTitle" unless the scene says otherwise).
  void SetTitle(const std::string& stem);
  // A second button beside "close", labelled from the catalogue entry `stem`; none when `action` is empty.
  void SetAction(const std::string& stem, std::function<void()> action);

  // Opens on the first page; an empty list opens nothing.
  void Open(std::vector<Line> lines);
  const std::vector<Line>& Shown() const { return shown; }
  bool IsOpen() const;
  int Page() const { return page; }
  int PageCount() const;

  // Buttons.
  void OnCloseButton();
  void OnNextPage();
  void OnPreviousPage();
  void OnActionButton();

 private:
  void ShowPage();

  engine::Need<engine::Object> panel{this, "MissListPanel"};
  engine::Need<engine::Text> title{this, "MissListTitle"};
  engine::Need<engine::Text> closeText{this, "MissListCloseButtonText", "missListCloseText"};
  engine::NeedTagged<engine::Object> rows{this, "MissRow"};
  engine::Need<engine::Object> previousButton{this, "MissListPreviousButton"};
  engine::Need<engine::Object> nextButton{this, "MissListNextButton"};
  engine::Need<engine::Text> pageText{this, "MissListPageText"};
  engine::Need<engine::Object> closeButton{this, "MissListCloseButton"};
  engine::Need<engine::Object> actionButton{this, "MissListActionButton"};
  engine::Need<engine::Text> actionText{this, "MissListActionButtonText"};

  std::string titleStem = "missListTitle";
  std::string actionStem;
  std::function<void()> action;

  std::vector<Line> shown;
  int page = 0;
};

}  // namespace zolvani
