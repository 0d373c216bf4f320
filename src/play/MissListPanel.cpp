/*
 * Shows a list of lines a page at a time, reusing the same row objects for every page. Open stores
 * the lines and resets the page, the two paging buttons move that page by one, and each of them
 * ends in ShowPage, which refills the rows and the page controls. Title and action can be set at
 * any time, since Start applies whatever is stored by then.
 */
#include "play/MissListPanel.h"

#include <utility>

#include "engine/Object.h"
#include "text/LocalizeManager.h"

namespace zolvani {

namespace {

void SetChildText(engine::Object& row, const char* child, const std::string& text) {
  if (engine::Object* label = row.FindChild(child))
    if (auto* t = label->GetComponent<engine::Text>()) t->text = text;
}

}  // namespace

// Hides the panel, so a list opened before Start would be closed again here.
void MissListPanel::Start() {
  panel->SetActive(false);
  SetTitle(titleStem);
  SetAction(actionStem, action);
}

void MissListPanel::SetTitle(const std::string& stem) {
  titleStem = stem;
  title->text = LocalizeManager::GetText(stem);
}

void MissListPanel::SetAction(const std::string& stem, std::function<void()> then) {
  actionStem = stem;
  action = std::move(then);
  // Tested on the member, because `then` has just been moved from.
  const bool shown = static_cast<bool>(action);
  actionButton->SetActive(shown);
  if (shown) actionText->text = LocalizeManager::GetText(stem);
  // Alone, "close" sits in the middle; with a second button the two share the row.
  engine::Vec3 at = closeButton->LocalPosition();
  at.x = shown ? -CLOSE_SHIFT : 0.0f;
  closeButton->SetLocalPosition(at);
}

void MissListPanel::OnActionButton() {
  if (action) action();
}

bool MissListPanel::IsOpen() const {
  engine::Object* p = panel.Get();
  return p && p->ActiveSelf();
}

// Rounds up: 23 lines on 10 rows give (23 + 9) / 10 = 3 pages. Without rows or lines it answers 1,
// which also avoids dividing by zero.
int MissListPanel::PageCount() const {
  const int perPage = static_cast<int>(rows.Count());
  if (perPage == 0 || shown.empty()) return 1;
  return (static_cast<int>(shown.size()) + perPage - 1) / perPage;
}

std::vector<MissListPanel::Line> MissListPanel::Lines(const std::vector<MissLog::Miss>& misses) {
  std::vector<Line> lines;
  lines.reserve(misses.size());
  for (const MissLog::Miss& m : misses)
    lines.push_back({m.question, m.answer,
                     m.pressed.empty() ? LocalizeManager::GetText("missListPassedText")
                                       : LocalizeManager::GetText("missListPressedText") + m.pressed});
  return lines;
}

void MissListPanel::Open(std::vector<Line> lines) {
  // An empty list leaves the earlier lines, the page and the panel's state untouched.
  if (lines.empty()) return;
  shown = std::move(lines);
  page = 0;
  panel->SetActive(true);
  ShowPage();
}

void MissListPanel::OnCloseButton() {
  panel->SetActive(false);
}

void MissListPanel::OnNextPage() {
  if (page + 1 >= PageCount()) return;
  ++page;
  ShowPage();
}

void MissListPanel::OnPreviousPage() {
  if (page == 0) return;
  --page;
  ShowPage();
}

void MissListPanel::ShowPage() {
  const size_t perPage = rows.Count();
  for (size_t i = 0; i < perPage; ++i) {
    engine::Object* row = rows[i];
    if (!row) continue;
    const size_t at = static_cast<size_t>(page) * perPage + i;
    row->SetActive(at < shown.size());
    if (at >= shown.size()) continue;
    const Line& line = shown[at];
    SetChildText(*row, "MissQuestion", line.question);
    SetChildText(*row, "MissAnswer", line.answer);
    SetChildText(*row, "MissNote", line.note);
  }
  const bool paged = PageCount() > 1;
  previousButton->SetActive(paged && page > 0);
  nextButton->SetActive(paged && page + 1 < PageCount());
  pageText->text = paged ? std::to_string(page + 1) + " / " + std::to_string(PageCount()) : std::string();
}

}  // namespace zolvani
