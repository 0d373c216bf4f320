#pragma once
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneContract.h"
#include "engine/Widgets.h"
#include "managers/AbstractManager.h"
#include "play/MissBook.h"
#include "quiz/QuestionBank.h"

namespace zolvani {

// The study list, from the record screen: every question of the bank in use to read before playing,
// elements with their symbols and then compounds with their formulas, each with its English and
// Japanese name side by side, the words to practise marked; pages turned like the record's days.
class StudyListManager : public AbstractManager {
 public:
  static constexpr const char* SCENE_NAME = "StudyList";
  static constexpr const char* PAGE_TEMPLATE = "Prefabs/StudyPage";
  static constexpr int ROWS_PER_PAGE = 10;
  static constexpr const char* MARK = "★";

  struct Row {
    std::string symbol, nameEn, nameJp;
    bool toPractise = false;
  };
  struct Page {
    std::string titleEntry;  // catalogue entry of the page's heading
    std::vector<Row> rows;
  };
  // The pages for a bank's entries and the words to practise: elements (types 1 and 3) first, then
  // compounds (2 and 4), each thing once however many of its types the bank asks.
  static std::vector<Page> Pages(const std::vector<QuestionBank::Entry>& entries,
                                 const std::vector<MissBook::Entry>& toPractise);

  const char* TypeName() const override { return "StudyListManager"; }
  void Start() override;

  void OnPreviousPage();
  void OnNextPage();
  void OnBack();

  const std::vector<Page>& Shown() const { return pages; }

 private:
  void ShowPageNumber(int index);

  engine::Need<engine::Object> scrollSnapObject{this, "Scroll-Snap"};
  engine::Need<engine::Object> content{this, "Content"};
  engine::Need<engine::Text> pageText{this, "PageText"};
  engine::Need<engine::Text> emptyText{this, "EmptyText", "practiseEmptyText"};
  engine::ScrollSnap* scrollSnap = nullptr;
  std::vector<Page> pages;
};

}  // namespace zolvani
