/*
 * Registers the front-end screens in one pass: for each screen its component type, then the
 * methods its buttons may call, under names of the form "Type.Method". Nothing is read from a
 * scene here and no component is created by this code; it only hands types and member pointers to
 * the registry. Figures go through RegisterFigure, which registers the type and its tap handler
 * together. Types that work by themselves, such as the screen fitting ones, have no handler.
 */
#include "screens/RegisterScreens.h"

#include "engine/Registry.h"
#include "screens/CameraStableAspect.h"
#include "screens/DailyBarChart.h"
#include "screens/IceKunController.h"
#include "screens/LoadingManager.h"
#include "screens/MainCameraController.h"
#include "screens/MusicSelectManager.h"
#include "screens/MusicSelectScrollMapController.h"
#include "screens/PenguinController.h"
#include "screens/PractiseListManager.h"
#include "screens/RecordManager.h"
#include "screens/RectScalerWithViewport.h"
#include "screens/ScrollObject.h"
#include "screens/SettingsManager.h"
#include "screens/StarKunController.h"
#include "screens/StudyListManager.h"
#include "screens/TimingManager.h"
#include "screens/TitleManager.h"

namespace zolvani {

namespace {

// A figure's tap goes to the figure that was tapped, not to the first of its kind in the scene.
template <class T>
void RegisterFigure(engine::Registry& registry, const std::string& type) {
  // The same text names the component and starts the handler's name, so "PenguinController" also
  // yields "PenguinController.Onclick" and the two cannot drift apart.
  registry.RegisterComponent<T>(type);
  // The lambda captures nothing: T is fixed when the template is instantiated, so each figure type
  // gets a handler of its own.
  registry.RegisterHandler(type + ".Onclick", [](engine::Component& first, const engine::HandlerArgs& args) {
    // The lookup on self fails in two ways, no self at all or a self without a T, and both end at
    // first.
    T* own = args.self ? args.self->GetComponent<T>() : nullptr;
    (own ? *own : static_cast<T&>(first)).Onclick();
  });
}

}  // namespace

// Adding a button takes two steps: a public method on the manager and a line here. The compiler
// checks the member pointer, but nothing here checks the text against what the scenes use.
void RegisterScreens(engine::Registry& registry) {
  registry.RegisterComponent<TitleManager>("TitleManager");
  registry.RegisterHandler("TitleManager.OnPomvatra", &TitleManager::OnPomvatra);
  registry.RegisterHandler("TitleManager.OnTutorial", &TitleManager::OnTutorial);
  registry.RegisterHandler("TitleManager.OnNonPomvatra", &TitleManager::OnNonPomvatra);
  registry.RegisterHandler("TitleManager.OnRecord", &TitleManager::OnRecord);
  registry.RegisterHandler("TitleManager.OnSettings", &TitleManager::OnSettings);
  registry.RegisterHandler("TitleManager.OnQuitYes", &TitleManager::OnQuitYes);
  registry.RegisterHandler("TitleManager.OnQuitNo", &TitleManager::OnQuitNo);

  // Has no handler here, so no button can reach it by name through this list.
  registry.RegisterComponent<LoadingManager>("LoadingManager");

  registry.RegisterComponent<MusicSelectManager>("MusicSelectManager");
  registry.RegisterHandler("MusicSelectManager.MusicChange", &MusicSelectManager::MusicChange);
  registry.RegisterHandler("MusicSelectManager.CloseInfoPanel", &MusicSelectManager::CloseInfoPanel);
  registry.RegisterHandler("MusicSelectManager.OnDecideButton", &MusicSelectManager::OnDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnQuizTypeDecideButton",
                           &MusicSelectManager::OnQuizTypeDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnQuizTypeReturnButton",
                           &MusicSelectManager::OnQuizTypeReturnButton);
  registry.RegisterHandler("MusicSelectManager.OnLocalQuizDecideButton",
                           &MusicSelectManager::OnLocalQuizDecideButton);
  registry.RegisterHandler("MusicSelectManager.OnReturnButton", &MusicSelectManager::OnReturnButton);

  // Reached from the settings screen: SettingsManager::OnTiming, registered further down, loads
  // the scene "Timing".
  registry.RegisterComponent<TimingManager>("TimingManager");
  registry.RegisterHandler("TimingManager.OnTap", &TimingManager::OnTap);
  registry.RegisterHandler("TimingManager.OnKeep", &TimingManager::OnKeep);
  registry.RegisterHandler("TimingManager.OnAgain", &TimingManager::OnAgain);
  registry.RegisterHandler("TimingManager.OnBack", &TimingManager::OnBack);

  registry.RegisterComponent<MusicSelectScrollMapController>("MusicSelectScrollMapController");
  // Turning panels belongs to this controller and not to MusicSelectManager, so a panel button has
  // to use this prefix even though it sits on the music select screen.
  registry.RegisterHandler("MusicSelectScrollMapController.OnNextPanel",
                           &MusicSelectScrollMapController::OnNextPanel);
  registry.RegisterHandler("MusicSelectScrollMapController.OnPreviousPanel",
                           &MusicSelectScrollMapController::OnPreviousPanel);

  // Screen fitting and the decorations.
  registry.RegisterComponent<MainCameraController>("MainCameraController");
  registry.RegisterComponent<CameraStableAspect>("CameraStableAspect");
  // Needs no handler: its Update compares the viewport and the weight with the last fit and refits
  // by itself.
  registry.RegisterComponent<RectScalerWithViewport>("RectScalerWithViewport");
  // Also driven by Update alone; on wrapping round it notifies its own object with "OnScrollEnd",
  // which is separate from the handlers registered here.
  registry.RegisterComponent<ScrollObject>("ScrollObject");
  RegisterFigure<IceKunController>(registry, "IceKunController");
  RegisterFigure<PenguinController>(registry, "PenguinController");
  // StarKunController::Onclick has an empty body. Registering it still gives
  // "StarKunController.Onclick" a target, so a star can be wired for taps like the other figures.
  RegisterFigure<StarKunController>(registry, "StarKunController");

  registry.RegisterComponent<RecordManager>("RecordManager");
  registry.RegisterComponent<DailyBarChart>("DailyBarChart");
  registry.RegisterHandler("RecordManager.OnTitleButton", &RecordManager::OnTitleButton);
  // Stands between RecordManager's handlers but is a component of its own, with its own prefix.
  registry.RegisterComponent<PractiseListManager>("PractiseListManager");
  registry.RegisterHandler("PractiseListManager.OnPractiseListButton",
                           &PractiseListManager::OnPractiseListButton);
  registry.RegisterHandler("RecordManager.OnPreviousDay", &RecordManager::OnPreviousDay);
  registry.RegisterHandler("RecordManager.OnNextDay", &RecordManager::OnNextDay);
  registry.RegisterHandler("RecordManager.OnStudyList", &RecordManager::OnStudyList);
  registry.RegisterHandler("RecordManager.OnSaveReport", &RecordManager::OnSaveReport);
  registry.RegisterHandler("RecordManager.OnReportClose", &RecordManager::OnReportClose);
  registry.RegisterComponent<StudyListManager>("StudyListManager");
  // Both page handlers do nothing when Start found no scroll snap, so a button may call them in
  // any state.
  registry.RegisterHandler("StudyListManager.OnPreviousPage", &StudyListManager::OnPreviousPage);
  registry.RegisterHandler("StudyListManager.OnNextPage", &StudyListManager::OnNextPage);
  registry.RegisterHandler("StudyListManager.OnBack", &StudyListManager::OnBack);

  registry.RegisterComponent<SettingsManager>("SettingsManager");
  registry.RegisterHandler("SettingsManager.ChangeBGMVolume", &SettingsManager::ChangeBGMVolume);
  registry.RegisterHandler("SettingsManager.ChangeSEVolume", &SettingsManager::ChangeSEVolume);
  // One handler covers both directions, since OnVibration flips the current setting, stores it and
  // rewrites the label. OnLanguageButton works the same way and also refreshes the texts of the
  // whole screen.
  registry.RegisterHandler("SettingsManager.OnVibration", &SettingsManager::OnVibration);
  registry.RegisterHandler("SettingsManager.OnLanguageButton", &SettingsManager::OnLanguageButton);
  registry.RegisterHandler("SettingsManager.OnShare", &SettingsManager::OnShare);
  registry.RegisterHandler("SettingsManager.OnOtherApp", &SettingsManager::OnOtherApp);
  registry.RegisterHandler("SettingsManager.OnPrivacyPolicy", &SettingsManager::OnPrivacyPolicy);
  // This and OnTiming leave the screen by loading another scene. Nothing has to be saved first,
  // because the settings handlers store each change as it is made.
  registry.RegisterHandler("SettingsManager.OnTitle", &SettingsManager::OnTitle);
  registry.RegisterHandler("SettingsManager.OnTiming", &SettingsManager::OnTiming);
  // OnCreditButton also moves the focus to the panel's return button, so a keyboard user starts on
  // the way out.
  registry.RegisterHandler("SettingsManager.OnCreditButton", &SettingsManager::OnCreditButton);
  registry.RegisterHandler("SettingsManager.OnCreditCloseButton", &SettingsManager::OnCreditCloseButton);
}

}  // namespace zolvani
