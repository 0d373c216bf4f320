/*
 * Builds the whole study list once, in Start. Pages turns the question bank and the missed
 * questions into plain data without touching the scene; Start then makes one object per page from
 * the template and fills its rows. After that the scroll snap does the turning: the page buttons
 * only ask it to move, and it reports each change to ShowPageNumber, which rewrites the counter.
 */
#include "screens/StudyListManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

engine::Engine& Eng() {
  return engine::Engine::Get();
}

void SetText(engine::Object* o, const std::string& text) {
  // A missing child or one without a text is skipped, so a template may leave out a field such as
  // "Mark".
  if (!o) return;
  if (auto* label = o->GetComponent<engine::Text>()) label->text = text;
}

void AddGroup(std::vector<StudyListManager::Page>& pages, const char* titleEntry,
              const std::vector<StudyListManager::Row>& rows) {
  // 23 rows give pages of 10, 10 and 3; an empty group adds no page, and so no heading.
  for (size_t first = 0; first < rows.size(); first += StudyListManager::ROWS_PER_PAGE) {
    const size_t last = std::min(rows.size(), first + StudyListManager::ROWS_PER_PAGE);
    pages.push_back(
        {titleEntry, {rows.begin() + static_cast<long>(first), rows.begin() + static_cast<long>(last)}});
  }
}

}  // namespace

std::vector<StudyListManager::Page> StudyListManager::Pages(const std::vector<QuestionBank::Entry>& entries,
                                                            const std::vector<MissBook::Entry>& toPractise) {
  std::vector<Row> elements, compounds;
  for (const QuestionBank::Entry& e : entries) {
    const bool element = QuestionBank::IsElementType(e.type);
    // A reference, so the new row lands in the right list. Duplicates are sought within that list
    // only.
    auto& rows = element ? elements : compounds;
    // Both directions of a type pair ask about the same thing: list it once, as first met.
    if (std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.symbol == e.symbol; })) continue;
    Row row{e.symbol, e.nameEn, e.nameJp, false};
    // A miss holds the symbol or formula on one side, whichever language it was asked in.
    row.toPractise = std::any_of(toPractise.begin(), toPractise.end(), [&](const MissBook::Entry& m) {
      // The kind must match as well, so a missed compound never marks an element with the same
      // symbol.
      return QuestionBank::IsElementType(m.quizType) == element &&
             (m.question == e.symbol || m.answer == e.symbol);
    });
    rows.push_back(std::move(row));
  }
  std::vector<Page> pages;
  AddGroup(pages, "studyElementsTitle", elements);
  AddGroup(pages, "studyCompoundsTitle", compounds);
  return pages;
}

void StudyListManager::Start() {
  // Without stored preferences the list is still built, with nothing marked.
  const std::vector<MissBook::Entry> misses =
      Eng().HasPrefs() ? MissBook::ToPractise(Eng().Prefs(), 100000) : std::vector<MissBook::Entry>{};
  pages = Pages(QuestionBank::Entries(), misses);
  scrollSnap = scrollSnapObject->GetComponentInChildren<engine::ScrollSnap>();
  emptyText->GetObject().SetActive(pages.empty());
  for (size_t p = 0; p < pages.size(); ++p) {
    engine::Object* page = Eng().Instantiate(PAGE_TEMPLATE, {0, 0, 0});
    if (!page) return;  // the reason is logged
    page->SetName("StudyPage_" + std::to_string(p + 1));
    SetText(page->FindChild("PageTitle"), LocalizeManager::GetText(pages[p].titleEntry));
    for (int r = 0; r < ROWS_PER_PAGE; ++r) {
      engine::Object* row = page->FindChild("Row" + std::to_string(r));
      if (!row) continue;
      // Rows beyond the data are switched off: on a page of 3, Row3 to Row9 are hidden.
      const bool used = r < static_cast<int>(pages[p].rows.size());
      row->SetActive(used);
      if (!used) continue;
      const Row& data = pages[p].rows[static_cast<size_t>(r)];
      SetText(row->FindChild("Mark"), data.toPractise ? MARK : "");
      SetText(row->FindChild("Symbol"), data.symbol);
      SetText(row->FindChild("NameEn"), data.nameEn);
      SetText(row->FindChild("NameJp"), data.nameJp);
    }
    page->SetParent(content.Get(), false);
    page->SetLocalScale({1, 1, 1});
  }
  // Done after the loop, when the pages are already in the content.
  if (scrollSnap) {
    scrollSnap->onPanelChangedListener = [this](int index) { ShowPageNumber(index); };
    scrollSnap->SetPanelImmediately(0);
  }
  // Called directly so the counter is also set when there is no scroll snap.
  ShowPageNumber(0);
}

void StudyListManager::ShowPageNumber(int index) {
  // The index counts from 0, so index 0 of 3 pages reads "1 / 3".
  pageText->text = pages.empty() ? "" : std::to_string(index + 1) + " / " + std::to_string(pages.size());
}

void StudyListManager::OnPreviousPage() {
  if (scrollSnap) scrollSnap->PreviousPanel();
}

void StudyListManager::OnNextPage() {
  if (scrollSnap) scrollSnap->NextPanel();
}

void StudyListManager::OnBack() {
  Eng().LoadScene("Record");
}

}  // namespace zolvani
