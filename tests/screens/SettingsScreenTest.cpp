/*
 * Loads the settings screen in a test harness and checks that the controls, the stored
 * preferences, the shared settings entity and the audio sources agree. The first fixture makes the
 * sound manager and the title music itself, so a test can write preferences, call Open and then
 * tap, slide or press keys. The second arrives through the title scene and goes back to it, to see
 * that a choice carries over in both directions. The settings entity is static, so tests that
 * depend on one of its fields set it after loading instead of trusting what is there.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameHarness.h"
#include "audio/SoundManager.h"
#include "core/SettingsData.h"
#include "engine/Share.h"
#include "engine/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "platform/DesktopShareService.h"
#include "platform/HeadlessCanvas.h"
#include "platform/Renderer.h"
#include "platform/Viewport.h"
#include "text/LocalizeManager.h"

namespace {

using zolvani::LocalizeManager;
using zolvani::SettingsData;
using zolvani::testing::GameHarness;

// The settings screen as the title leaves it: the sound manager and the title music survive into it.
class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& e = game.Engine();
    engine::Object* sound = e.Instantiate("Prefabs/SoundManager", {});
    // A fatal failure in SetUp makes googletest skip the test body, so the accessors below never
    // run without the sound manager or the music.
    ASSERT_NE(sound, nullptr) << e.LastError();
    // Has to happen before Open: the object must outlive the scene load, because Sound() looks it
    // up afterwards.
    e.DontDestroyOnLoad(*sound);
    engine::Object* music = e.Instantiate("Music/Music_99", {});
    ASSERT_NE(music, nullptr) << e.LastError();
    e.DontDestroyOnLoad(*music);
    music->GetComponent<engine::AudioSource>()->Play();
    // The service gets a function, not a bool, so the language is read when the service asks for
    // it and a test may still switch isJapanese after Open.
    engine::ShareService::SetCurrent(
        std::make_unique<platform::DesktopShareService>([] { return SettingsData::Entity().isJapanese; }));
  }
  // The current share service is static, so it is cleared here to keep it from reaching the next
  // test.
  void TearDown() override { engine::ShareService::SetCurrent(nullptr); }
  // Preferences the screen is meant to show must be written before this call. The two frames give
  // the scene time to place its controls before a test reads them.
  void Open() {
    ASSERT_TRUE(game.LoadScene("Settings")) << game.Engine().LastError();
    game.Step(2);
  }
  // These accessors search by name on each call and dereference the result unchecked, so the
  // object must exist: a slider only after Open, the music and the sound manager from SetUp on.
  engine::Slider& SliderOf(const char* name) { return *game.Find(name)->GetComponent<engine::Slider>(); }
  engine::AudioSource& TitleMusic() { return *game.Find("Music_99")->GetComponent<engine::AudioSource>(); }
  zolvani::SoundManager& Sound() { return *game.Find("SoundManager")->GetComponent<zolvani::SoundManager>(); }

  GameHarness game;
};

TEST_F(SettingsScreenTest, FirstVisitShowsTheDefaults) {
  Open();
  EXPECT_FLOAT_EQ(SliderOf("BGMSlider").Value(), 0.5f);
  EXPECT_FLOAT_EQ(SliderOf("SESlider").Value(), 0.5f);
  EXPECT_EQ(game.Label("VibrationText"), "ON");
  EXPECT_EQ(game.Label("LanguageText"), "日本語");
  EXPECT_FALSE(game.IsShown("CreditPanel"));
  EXPECT_EQ(game.Label("VersionNo"), SettingsData::Entity().version);
  // Without this, an empty version would match an empty label and the line above would pass.
  EXPECT_FALSE(game.Label("VersionNo").empty());
  // HasKey tells a stored 0.5 from a fallback 0.5, which reading the value could not.
  EXPECT_FALSE(game.Prefs().HasKey("Settings_BGMVolume")) << "opening the screen stores nothing";
  EXPECT_EQ(game.Device().errors, std::vector<std::string>{});
}

TEST_F(SettingsScreenTest, StoredSettingsPlaceTheControls) {
  // All four values differ from the defaults (0.5, 0.5, on, Japanese), so a control that ignored
  // its key would show the default and fail. For the language, 0 is English and 1 is Japanese.
  game.Prefs().SetFloat("Settings_BGMVolume", 0.2f);
  game.Prefs().SetFloat("Settings_SEVolume", 0.9f);
  game.Prefs().SetInt("Settings_Vibration", 0);
  game.Prefs().SetInt("Settings_Laungage", 0);
  Open();
  EXPECT_FLOAT_EQ(SliderOf("BGMSlider").Value(), 0.2f);
  EXPECT_FLOAT_EQ(SliderOf("SESlider").Value(), 0.9f);
  EXPECT_EQ(game.Label("VibrationText"), "OFF");
  EXPECT_EQ(game.Label("LanguageText"), "English");
}

TEST_F(SettingsScreenTest, LanguageToggleRelabelsEveryTextAtOnceAndIsStored) {
  Open();
  SettingsData::Entity().isJapanese = true;  // as the title leaves it with nothing stored
  game.Tap("LanguageButton");
  EXPECT_FALSE(SettingsData::Entity().isJapanese);
  // The fallback is the opposite of the expected value, so a key that was never written fails
  // here. The other checks on stored toggles work the same way.
  EXPECT_EQ(game.Prefs().GetInt("Settings_Laungage", 1), 0);
  struct Label {
    const char* object;
    const char* entry;
  };
  // Each label object is paired with the stem of its text entry, and the loop adds the language
  // suffix. Both back buttons share one entry.
  const Label labels[] = {
      {"SettingLabel", "settingsLabel"},
      {"VibrationLabel", "vibrationLabel"},
      {"OhterAppButtonText", "otherAppLabel"},
      {"PrivacyPolicyButtonText", "privacyPolicyLabel"},
      {"LanguageLabel", "languageLabel"},
      {"LanguageText", "languageButtonLabel"},
      {"ShareButtonText", "shareButtonText"},
      {"TitleButtonText", "backText"},
      {"ReturnButtonText", "backText"},
      {"BGMLabel", "bgmVolumeLabel"},
      {"SELabel", "seVolumeLabel"},
      {"CreditButtonText", "creditButtonText"},
      {"CreditTitle", "creditTitle"},
      {"CreditFontHeading", "creditFontHeading"},
      {"CreditLibrariesText", "creditLibrariesText"},
  };
  for (const Label& l : labels) {
    // GetEntry takes the full name with its suffix, so the expected text does not depend on the
    // language setting under test.
    const std::string english = LocalizeManager::GetEntry(std::string(l.entry) + "_en");
    // A missing text would otherwise compare equal to a label that was left blank.
    ASSERT_FALSE(english.empty()) << l.entry;
    EXPECT_EQ(game.Label(l.object), english) << l.object;
  }
  EXPECT_EQ(game.Label("LanguageText"), "English");
  EXPECT_EQ(Sound().EffectsSource()->OneShotCount(Sound().musicChangeSE), 1) << "the toggle sound";

  game.Tap("LanguageButton");
  // Literal Japanese is expected here instead of a table lookup, so this half also checks the
  // wording of the entries.
  EXPECT_EQ(game.Label("LanguageText"), "日本語");
  EXPECT_EQ(game.Label("SettingLabel"), "設定");
  EXPECT_EQ(game.Label("ReturnButtonText"), "戻る");
  EXPECT_EQ(game.Prefs().GetInt("Settings_Laungage", 0), 1);
}

TEST_F(SettingsScreenTest, MusicSliderDrivesTheTitleMusicLiveAndIsStored) {
  Open();
  ASSERT_TRUE(TitleMusic().IsPlaying());
  game.Slide("BGMSlider", 0);
  // Checked with no extra step after the slide, so the volume must follow the slider itself and
  // not wait for the screen to close.
  EXPECT_FLOAT_EQ(TitleMusic().Volume(), 0) << "silenced at once";
  EXPECT_FLOAT_EQ(SettingsData::Entity().BGMVolume, 0);
  game.Slide("BGMSlider", 0.75f);
  // A value in the middle is allowed an error of 0.01, while the end of the bar must give 0
  // exactly.
  EXPECT_NEAR(TitleMusic().Volume(), 0.75f, 0.01f);
  // Back to 0, because a zero that was lost or taken for "not set" would come back as the fallback
  // 0.5 below.
  game.Slide("BGMSlider", 0);
  game.ReopenPrefs();  // what the next start reads
  EXPECT_FLOAT_EQ(game.Prefs().GetFloat("Settings_BGMVolume", 0.5f), 0);
}

TEST_F(SettingsScreenTest, EffectSliderStoresAndAppliesTheEffectVolume) {
  Open();
  game.Slide("SESlider", 0.25f);
  EXPECT_NEAR(game.Prefs().GetFloat("Settings_SEVolume", 0.5f), 0.25f, 0.01f);
  EXPECT_NEAR(SettingsData::Entity().SEVolume, 0.25f, 0.01f);
  // The effect volume must reach three places: the preferences, the entity and the source that
  // plays the effects.
  EXPECT_NEAR(Sound().EffectsSource()->Volume(), 0.25f, 0.01f);
}

// Where a slider's bar is drawn: its ends across the screen, in design pixels, measured on the
// software renderer's picture of the screen (the bar's colours, along its middle row).
std::pair<float, float> DrawnBarEnds(GameHarness& game, const char* name) {
  // Starts SDL with no subsystem, since the picture is drawn off screen and needs no window or
  // input.
  SDL_Init(0);
  platform::HeadlessCanvas canvas;
  EXPECT_TRUE(canvas.Ok()) << canvas.Error();
  platform::Renderer renderer(canvas.Renderer(), game.Engine().GetResources(), [](const std::string&) {});
  const auto view = platform::Viewport::Fit(canvas.Width(), canvas.Height());
  renderer.Draw(game.Engine(), view);
  const engine::Rect r = game.Find(name)->ScreenRect();
  // Canvas pixels per design pixel, used for both axes. Design coordinates have their origin at
  // the screen's centre with y upwards, hence the half width added to x and cy subtracted from the
  // half height. On a canvas half as wide as the design, k is 0.5 and a slider at cy = 0 is
  // sampled at row DESIGN_HEIGHT / 4.
  const float k = static_cast<float>(canvas.Width()) / engine::DESIGN_WIDTH;
  const int row = static_cast<int>(std::lround((engine::DESIGN_HEIGHT / 2 - r.cy) * k));
  // A pixel matches if each channel is less than 10 away from one of the two bar colours, which
  // leaves room for blending at the edges.
  auto isBar = [](engine::Color c) {
    auto near = [](engine::Color a, int r, int g, int b) {
      return std::abs(a.r - r) < 10 && std::abs(a.g - g) < 10 && std::abs(a.b - b) < 10;
    };
    return near(c, 214, 224, 240) || near(c, 91, 156, 240);
  };
  int left = -1, right = -1;
  // Only the slider's own rectangle is scanned, so the same colours elsewhere in the row cannot
  // widen the result.
  for (int x = static_cast<int>((r.Left() + engine::DESIGN_WIDTH / 2) * k);
       x < static_cast<int>((r.Right() + engine::DESIGN_WIDTH / 2) * k); ++x)
    if (isBar(canvas.Pixel(x, row))) {
      // The first match fixes the left end and the last match the right one. A gap between them,
      // such as the knob, does no harm.
      if (left < 0) left = x;
      right = x;
    }
  // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_GE(left, 0) << name << ": no bar drawn";
  // Back from pixels to design coordinates. Pixel `right` still belongs to the bar, so its far
  // edge is right + 1: with k = 0.5, pixels 100 to 299 give a bar 400 design pixels wide.
  return {static_cast<float>(left) / k - engine::DESIGN_WIDTH / 2,
          static_cast<float>(right + 1) / k - engine::DESIGN_WIDTH / 2};
}

// The ends of the drawn bar are 0 and 1; a drag stores and plays at every step what the knob shows,
// up to where it is let go; the arrows move a focused slider on a grid, to 0 and 1 exactly.
TEST_F(SettingsScreenTest, SlidersGoFromNothingToFullAcrossTheirDrawnBar) {
  Open();
  engine::Engine& e = game.Engine();
  engine::Slider& music = SliderOf("BGMSlider");
  const float y = game.Find("BGMSlider")->ScreenRect().cy;
  // An event only takes effect in the frame that follows, so each one is pushed and stepped by
  // itself. All of them use the slider's centre height.
  auto press = [&](engine::InputEvent::Type type, float x) {
    e.PushInput({type, {x, y}});
    game.Step(1);
  };
  auto heard = [&] { return TitleMusic().Volume(); };
  // -1 lies outside the slider's range, so an unwritten key cannot pass for silence.
  auto stored = [&] { return game.Prefs().GetFloat("Settings_BGMVolume", -1); };

  // Puts the knob in the middle, where it covers neither end of the bar while the ends are
  // measured.
  music.SetValueWithoutNotify(0.5f);
  const auto [left, right] = DrawnBarEnds(game, "BGMSlider");
  // A press on the very ends of the bar (the last pixel in from each).
  press(engine::InputEvent::Type::POINTER_DOWN, left + 0.5f);
  press(engine::InputEvent::Type::POINTER_UP, left + 0.5f);
  // Half a design pixel inside the end is not quite 0: on a bar 500 wide it is 0.001, well within
  // the tolerance.
  EXPECT_NEAR(stored(), 0.0f, 0.005f);
  press(engine::InputEvent::Type::POINTER_DOWN, right - 0.5f);
  press(engine::InputEvent::Type::POINTER_UP, right - 0.5f);
  EXPECT_NEAR(stored(), 1.0f, 0.005f);
  EXPECT_FLOAT_EQ(heard(), music.Value());

  // A drag from the middle to the left, past the end: at every step the three agree.
  press(engine::InputEvent::Type::POINTER_DOWN, (left + right) / 2);
  // Moves 23 design pixels at a time and runs on past the left end, so both the sloping part and
  // the clamped part are checked.
  for (float x = (left + right) / 2; x > left - 60; x -= 23) {
    press(engine::InputEvent::Type::POINTER_MOVE, x);
    EXPECT_FLOAT_EQ(stored(), music.Value()) << x;
    EXPECT_FLOAT_EQ(heard(), music.Value()) << x;
    // The value the bar's picture promises. With ends at -200 and 200, x = -100 gives 0.25, and x
    // = -230 is past the end and gives 0.
    const float drawn = x <= left ? 0.0f : (x - left) / (right - left);
    EXPECT_NEAR(music.Value(), drawn, 0.01f) << x;
  }
  // Let go beyond the end after a move the platform left out: it ends at nothing, silent.
  press(engine::InputEvent::Type::POINTER_MOVE, left + 30);
  // The button is still held from before the loop, and the last move left the value above 0. Only
  // the position carried by the release itself can bring it to 0.
  press(engine::InputEvent::Type::POINTER_UP, left - 80);
  EXPECT_FLOAT_EQ(music.Value(), 0.0f);
  EXPECT_FLOAT_EQ(stored(), 0.0f);
  EXPECT_FLOAT_EQ(heard(), 0.0f);

  // The keyboard: Tab reaches the slider, → and ← step it, to the ends exactly.
  for (int i = 0; i < 20 && e.Focused() != &music.GetObject(); ++i) game.Key("Tab");
  // The search above stops after 20 Tabs, so a slider that cannot be reached fails here instead of
  // looping for ever.
  ASSERT_EQ(e.Focused(), &music.GetObject());
  ASSERT_TRUE(music.focused);
  game.Key("Right");
  EXPECT_NEAR(music.Value(), engine::Slider::KEY_STEP, 1e-6);
  // With the first press this makes 16 steps, more than the bar has, so the last ones also check
  // that the value stops at 1.
  for (int i = 0; i < 15; ++i) game.Key("Right");
  // Compared exactly: repeated adding must not leave the end a rounding error away from 1.
  EXPECT_EQ(music.Value(), 1.0f);
  EXPECT_EQ(stored(), 1.0f);
  EXPECT_EQ(heard(), 1.0f);
  EXPECT_EQ(e.Focused(), &music.GetObject()) << "the arrows along it move the slider, not the focus";
  for (int i = 0; i < 15; ++i) game.Key("Left");
  EXPECT_EQ(music.Value(), 0.0f);
  EXPECT_EQ(heard(), 0.0f);

  // The effect slider, next down: each step sounds the effect at the volume chosen.
  game.Key("Down");
  engine::Slider& effects = SliderOf("SESlider");
  ASSERT_EQ(e.Focused(), &effects.GetObject());
  // The count is taken just before the steps, so sounds played earlier in the test do not matter.
  const int before = Sound().EffectsSource()->OneShotCount(Sound().musicChangeSE);
  game.Key("Left");
  // Lets time pass between the two steps, since the check below expects a separate sound for each.
  game.StepSeconds(0.3f);
  game.Key("Left");
  // Nothing was stored for this slider, so it starts at the default 0.5 and goes by way of 0.4 to
  // 0.3.
  EXPECT_NEAR(effects.Value(), 0.3f, 1e-6);
  EXPECT_NEAR(Sound().EffectsSource()->Volume(), 0.3f, 1e-6);
  EXPECT_EQ(Sound().EffectsSource()->OneShotCount(Sound().musicChangeSE), before + 2);
}

TEST_F(SettingsScreenTest, VibrationToggleSoundsShowsAndStores) {
  Open();
  // Fixes the starting state after the load, so the first tap must switch vibration off.
  SettingsData::Entity().isVibrationEnable = true;
  game.Tap("VibrationButton");
  EXPECT_EQ(game.Label("VibrationText"), "OFF");
  EXPECT_FALSE(SettingsData::Entity().isVibrationEnable);
  EXPECT_EQ(game.Prefs().GetInt("Settings_Vibration", 1), 0);
  EXPECT_EQ(Sound().EffectsSource()->OneShotCount(Sound().musicChangeSE), 1);
  game.Tap("VibrationButton");
  EXPECT_EQ(game.Label("VibrationText"), "ON");
  EXPECT_EQ(game.Prefs().GetInt("Settings_Vibration", 0), 1);
}

TEST_F(SettingsScreenTest, LinksOpenTheConfiguredAddressesAndStayHere) {
  Open();
  game.Tap("OhterAppButton");
  game.Tap("PrivacyPolicyButton");
  const std::vector<std::string> opened{SettingsData::Entity().otherAppsUrl,
                                        SettingsData::Entity().privacyPolicyUrl};
  // Comparing whole lists also checks the order of the two addresses and that nothing else was
  // opened.
  EXPECT_EQ(game.Device().openedUrls, opened);
  EXPECT_EQ(game.SceneName(), "Settings");
}

TEST_F(SettingsScreenTest, ShareCopiesTheTextOrSaysThatItCouldNot) {
  Open();
  // The notices are searched for English words below, so the language is set first.
  SettingsData::Entity().isJapanese = false;
  game.Tap("ShareButton");
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(game.Device().clipboard.rfind("Zolvani\nAndroid:", 0), 0u) << game.Device().clipboard;
  ASSERT_TRUE(game.IsShown("ShareNotice"));
  EXPECT_NE(game.Label("ShareNoticeText").find("copied"), std::string::npos);

  game.Device().clipboard.clear();
  game.Device().clipboardWorks = false;
  game.Tap("ShareButton");
  game.Step(1);
  ASSERT_TRUE(game.IsShown("ShareNotice"));
  const std::string notice = game.Label("ShareNoticeText");
  // The earlier success notice must be gone, not merely followed by the failure.
  EXPECT_EQ(notice.find("copied"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Could not"), std::string::npos) << notice;
  // When copying fails, the notice has to tell the player where the image file is.
  EXPECT_NE(notice.find(game.DataDir() + "/image.png"), std::string::npos) << notice;
}

TEST_F(SettingsScreenTest, CreditsOpenAndCloseAndNameWhatWeShip) {
  Open();
  EXPECT_FALSE(game.IsShown("CreditPanel"));
  game.Tap("CreditButton");
  ASSERT_TRUE(game.IsShown("CreditPanel"));
  // The panel covers the screen: a tap on what lies under it does nothing.
  game.Tap("ShareButton");
  EXPECT_FALSE(game.IsShown("ShareNotice"));
  // GetText picks the language from the entity, so flipping this flag is enough to read the
  // credits in both without reloading the scene.
  for (bool japanese : {true, false}) {
    SettingsData::Entity().isJapanese = japanese;
    std::string credits;
    for (const char* section : {"Game", "Music", "Font", "Soundfont", "Libraries"})
      credits += LocalizeManager::GetText(std::string("credit") + section + "Text") + "\n";
    // The sections are joined first, so a name may stand in any of them but must appear in both
    // languages.
    for (const char* name : {"VL Gothic", "FluidR3", "SDL2", "SQLite", "libvorbis", "FreeType", "HarfBuzz"})
      EXPECT_NE(credits.find(name), std::string::npos) << name << (japanese ? " (jp)" : " (en)");
  }
  game.Tap("ReturnButton");
  EXPECT_FALSE(game.IsShown("CreditPanel"));
  game.Tap("CreditButton");
  game.Key("Escape");
  EXPECT_FALSE(game.IsShown("CreditPanel")) << "Escape closes the credits, not the screen";
  EXPECT_EQ(game.SceneName(), "Settings");
}

TEST_F(SettingsScreenTest, BackLoadsTheTitleAtOnceAndTheTitleMusicPlaysOn) {
  Open();
  game.Tap("TitleButton");
  // A single frame must be enough, as the way back has no delay.
  game.Step(1);
  EXPECT_EQ(game.SceneName(), "Title");
  ASSERT_NE(game.Find("Music_99"), nullptr);
  EXPECT_TRUE(TitleMusic().IsPlaying());
}

// The way a player comes: from the title, which brings the sound manager and its music along.
class FromTheTitleTest : public ::testing::Test {
 protected:
  void OpenSettings() {
    ASSERT_TRUE(game.LoadScene("Title")) << game.Engine().LastError();
    game.Step(2);
    ASSERT_TRUE(game.Tap("SettingsButton"));
    // The title waits about a second after a press before it changes the scene, and this outlasts
    // the wait.
    game.StepSeconds(1.5f);
    ASSERT_EQ(game.SceneName(), "Settings");
    game.Step(1);
  }
  void BackToTitle() {
    ASSERT_TRUE(game.Tap("TitleButton"));
    game.Step(2);
    ASSERT_EQ(game.SceneName(), "Title");
  }
  // Returns null when the music is missing, unlike the accessor of the same name above, because
  // here the title creates the music and a test has to check that it did.
  engine::AudioSource* TitleMusic() {
    engine::Object* o = game.Find("Music_99");
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
  }
  GameHarness game;
};

TEST_F(FromTheTitleTest, TheTitleSpeaksTheLanguageChosenHere) {
  OpenSettings();
  EXPECT_EQ(game.Label("SettingLabel"), "設定");
  game.Tap("LanguageButton");
  BackToTitle();
  const std::pair<const char*, const char*> titleLabels[] = {{"RhythmButtonText", "rhythmButtonText_en"},
                                                             {"RecordButtonText", "recordButtonText_en"},
                                                             {"SettingsButtonText", "settingsButtonText_en"}};
  for (auto [label, entry] : titleLabels)
    EXPECT_EQ(game.Label(label), LocalizeManager::GetEntry(entry)) << label;
  // A second visit shows that passing through the title did not put the language back.
  OpenSettings();
  EXPECT_EQ(game.Label("LanguageText"), "English");
  EXPECT_EQ(game.Label("SettingLabel"), "Settings");
}

TEST_F(FromTheTitleTest, SilencedMusicStaysSilentThroughTheTitle) {
  OpenSettings();
  ASSERT_NE(TitleMusic(), nullptr);
  EXPECT_TRUE(TitleMusic()->IsPlaying());
  game.Slide("BGMSlider", 0);
  EXPECT_FLOAT_EQ(TitleMusic()->Volume(), 0);
  BackToTitle();
  game.Step(5);
  EXPECT_FLOAT_EQ(TitleMusic()->Volume(), 0) << "the music that played on";
  // The next start of the game: the title makes its music afresh, at the stored volume.
  game.Engine().Destroy(*game.Find("Music_99"));
  game.ReopenPrefs();
  ASSERT_TRUE(game.LoadScene("Title"));
  game.Step(3);
  // The old music object was destroyed, so this is a new one and its volume shows what the title
  // applies when it creates it.
  ASSERT_NE(TitleMusic(), nullptr);
  EXPECT_FLOAT_EQ(TitleMusic()->Volume(), 0);
  EXPECT_FLOAT_EQ(SettingsData::Entity().BGMVolume, 0);
}

TEST_F(FromTheTitleTest, VibrationOffIsKeptByTheTitle) {
  OpenSettings();
  game.Tap("VibrationButton");
  BackToTitle();
  // The title loads the stored settings into the entity, so the choice survives only if it was
  // stored before leaving.
  EXPECT_FALSE(SettingsData::Entity().isVibrationEnable);
  OpenSettings();
  EXPECT_EQ(game.Label("VibrationText"), "OFF");
}

}  // namespace
