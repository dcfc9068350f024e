// The hint window on the simulated advertising network: a hint's whole opening, the
// close without a reward, the unlock state kept while a set stays current and
// released when it changes (never the transparent sprite), the order in which the
// buttons come on, the finished game, the panel transitions, and hint sets read from
// a scene file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/google_admob_controller.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "hints/hand.h"
#include "hints/hint_button_look.h"
#include "hints/hint_manager.h"
#include "hints/hint_types.h"
#include "progress/save_manager.h"
#include "puzzles/button_controller.h"
#include "tests/support/hint_ads_scene.h"

using namespace engine;

namespace {

// Each test has its own scene with its own network, log and window, so request and log counts
// start from zero every time.
struct HintWindowTest : ::testing::Test {
    HintAdsScene s;

    void SetUp() override {
        s.advance(400);  // the controller starts and its first rewarded advertisement loads
        ASSERT_TRUE(s.ads->RewardIsLoaded());
    }
    // Picks a hint that is not opened and answers yes; the hint picture loads.
    void askFor(const char* type) {
        // Only for a hint not yet opened: an opened one is shown at once and the confirmation
        // never comes up, which fails the ASSERT. That leaves only this helper, so the message
        // names the hint.
        s.hints->Select(type);
        ASSERT_TRUE(s.panel("check")) << type;
        s.hints->Check(true);
        s.advance(50);
    }
    // The advertisement runs its time and is closed.
    void watchAndClose() {
        // 3000 ms is long enough for the reward to be given. One frame then lets the window react
        // to the close, and the last wait gives the next askFor an advertisement to show.
        s.advance(3000);
        s.net->closeFullScreen();
        s.frames(1);
        s.advance(400);  // the next rewarded advertisement loads
    }
};

}  // namespace

TEST_F(HintWindowTest, WholeOpeningOfAHintThroughARewardedAdvertisement) {
    s.hints->Window();
    EXPECT_TRUE(s.panel("hint"));
    EXPECT_TRUE(s.panel("select"));
    EXPECT_EQ(s.hints->keep.name, "Key_A");
    // enabledButtons gives one character for each button that is on, in button order: 1 and 2 for
    // the two hints, P for the position and A for the answer.
    EXPECT_EQ(s.enabledButtons(), "1");
    EXPECT_TRUE(s.hintButtons[1]->image->color().a < 1.0f) << "switched-off buttons are dimmed";

    s.hints->Select("Hint1");
    EXPECT_FALSE(s.panel("select"));
    EXPECT_TRUE(s.panel("check"));
    s.hints->Check(true);
    // Ready: blocked, confirmation down, music paused, the hint prepared out of sight.
    EXPECT_TRUE(s.blocked());
    EXPECT_FALSE(s.panel("check"));
    EXPECT_TRUE(s.musicPaused());
    // Until the picture has loaded, the image holds the transparent sprite, so an older picture
    // cannot show through.
    EXPECT_EQ(s.shownSprite(), "toumei");
    EXPECT_FALSE(s.net->fullScreen()) << "the advertisement waits for the picture";

    s.frames(2);
    EXPECT_FALSE(s.blocked()) << "ImageLoad lifts the block";
    EXPECT_EQ(s.shownSprite(), "A1");
    // Beside a picture the text sits 400 units below the centre. A hint that has text only puts it
    // at the centre, as the Key_B set shows further down.
    EXPECT_EQ(s.textPosition(), (Vec2{0, -400}));
    EXPECT_EQ(s.hints->text->text(), "A1 text");
    // Loading only prepares the hint. The panel stays hidden until the reward arrives, so the
    // picture cannot be seen behind the advertisement or by closing it early.
    EXPECT_FALSE(s.imageShown());
    EXPECT_EQ(s.enabledButtons(), "12") << "the next hint comes on before the advertisement";
    ASSERT_TRUE(s.net->fullScreen());
    EXPECT_EQ(s.net->fullScreen()->format, AdFormat::Rewarded);
    // hint1_Sprite doubles as the mark of an opened hint: it is empty until the reward, and Select
    // looks at it to decide between showing the hint and asking for an advertisement.
    EXPECT_FALSE(s.hints->hint1_Sprite) << "not opened before the reward";

    // The reward comes while the advertisement is still on screen, so the hint is opened and shown
    // before the close. The close then only restores the selection, the music and the next load.
    s.advance(3000);
    EXPECT_TRUE(s.imageShown());
    ASSERT_TRUE(s.hints->hint1_Sprite);
    EXPECT_EQ(s.hints->hint1_Sprite->name(), "A1");
    EXPECT_EQ(s.count("HandleRewardedAdRewarded event received for 1 Reward"), 1);

    s.net->closeFullScreen();
    s.frames(1);
    EXPECT_TRUE(s.panel("select"));
    EXPECT_FALSE(s.musicPaused());
    EXPECT_FALSE(s.blocked());
    EXPECT_TRUE(s.imageShown()) << "the image panel stays up until its close button";
    EXPECT_TRUE(s.ads->load);
    EXPECT_FALSE(s.ads->RewardIsLoaded()) << "a new rewarded advertisement is loading";
    // One request was made at the start and one after this close. Looking at the opened hint again
    // must leave the number at 2.
    EXPECT_EQ(s.net->requestCount(AdFormat::Rewarded), 2);

    // Opened: shown again without an advertisement.
    s.hints->ImageClose();
    EXPECT_FALSE(s.imageShown());
    s.hints->Select("Hint1");
    EXPECT_FALSE(s.panel("check"));
    EXPECT_TRUE(s.imageShown());
    EXPECT_EQ(s.shownSprite(), "A1");
    EXPECT_TRUE(s.hints->text->enabled());
    EXPECT_EQ(s.net->requestCount(AdFormat::Rewarded), 2);
}

TEST_F(HintWindowTest, ClosingWithoutTheRewardLeavesTheHintUnopened) {
    s.hints->Window();
    askFor("Hint1");
    // With the 50 ms in askFor the advertisement has run for about 1050 ms at most, which is too
    // short for the reward.
    s.advance(1000);
    s.net->closeFullScreen();
    s.frames(1);
    EXPECT_TRUE(s.panel("select"));
    EXPECT_FALSE(s.musicPaused());
    EXPECT_FALSE(s.blocked());
    EXPECT_FALSE(s.imageShown());
    EXPECT_FALSE(s.hints->hint1_Sprite);
    EXPECT_EQ(s.count("HandleRewardedAdRewarded"), 0);
    // The advertisement is spent even without a reward, so a new one is requested; otherwise the
    // hint could not be tried again.
    EXPECT_EQ(s.net->requestCount(AdFormat::Rewarded), 2);
    // The second button came on when the first hint was prepared, and closing early does not take
    // it back.
    EXPECT_EQ(s.enabledButtons(), "12");

    s.hints->Select("Hint1");
    EXPECT_TRUE(s.panel("check")) << "another advertisement is asked for";
}

TEST_F(HintWindowTest, TheSameSetKeepsItsStateAndANewSetReleasesIt) {
    s.hints->Window();
    askFor("Hint1");
    watchAndClose();
    askFor("Hint2");
    watchAndClose();
    askFor("Pos");
    EXPECT_FALSE(s.handShown()) << "the position picture is prepared without its hand";
    watchAndClose();
    ASSERT_TRUE(s.hints->pos_Sprite);
    EXPECT_TRUE(s.handShown()) << "opened, the picture shows its hand";
    EXPECT_EQ(s.hand->hand->anchoredPosition(), (Vec2{120, -40}));
    EXPECT_EQ(s.enabledButtons(), "12PA");
    EXPECT_FALSE(s.hints->text->enabled()) << "the position hint has no text";

    // Closed and opened on the same set: nothing changes, nothing is released.
    s.hints->Window();
    EXPECT_FALSE(s.panel("hint"));
    s.hints->Window();
    EXPECT_EQ(s.enabledButtons(), "12PA");
    EXPECT_TRUE(s.hints->hint1_Sprite);
    EXPECT_TRUE(s.handShown());
    EXPECT_EQ(s.count("スプライトをリリース："), 0);
    EXPECT_EQ(s.count("新しいヒントが見つかりました"), 1);

    const SpritePtr a1 = s.hints->hint1_Sprite;
    const SpritePtr a2 = s.hints->hint2_Sprite;
    const SpritePtr aPos = s.hints->pos_Sprite;
    s.save->Save_Clear("Key_A");
    s.hints->Window();
    s.hints->Window();
    EXPECT_EQ(s.hints->keep.name, "Key_B");
    EXPECT_EQ(s.hints->keepIndex(), 1);
    EXPECT_TRUE(a1->released() && a2->released() && aPos->released());
    EXPECT_EQ(s.lines("スプライトをリリース：A1"),
              (std::vector<std::string>{"スプライトをリリース：A1", "スプライトをリリース：A2",
                                        "スプライトをリリース：APos"}));
    EXPECT_FALSE(s.hints->hint1_Sprite || s.hints->hint2_Sprite || s.hints->pos_Sprite);
    EXPECT_TRUE(s.hints->hint1_text.empty());
    EXPECT_FALSE(s.imageShown());
    EXPECT_FALSE(s.handShown());
    EXPECT_EQ(s.enabledButtons(), "1");

    // A text-only first hint shows the transparent sprite with its text centred, and
    // is remembered by that sprite, which is never released.
    askFor("Hint1");
    EXPECT_EQ(s.shownSprite(), "toumei");
    EXPECT_EQ(s.textPosition(), (Vec2{0, 0}));
    EXPECT_EQ(s.enabledButtons(), "1P") << "a second hint without text never gets its button";
    watchAndClose();
    ASSERT_EQ(s.hints->hint1_Sprite, s.hints->toumei);
    s.save->Save_Clear("Key_B");
    s.hints->Window();
    s.hints->Window();
    EXPECT_FALSE(s.hints->toumei->released());
    EXPECT_EQ(s.count("スプライトをリリース：toumei"), 0);
    // Every set cleared: the window opens unchanged on the last one.
    EXPECT_EQ(s.hints->keep.name, "Key_B");
    EXPECT_EQ(s.hints->hint1_Sprite, s.hints->toumei);
}

// Each button's look, in button order: L locked, O on offer, V opened ("viewed").
std::string looks(HintAdsScene& s) {
    std::string out;
    for (ButtonController* b : s.hintButtons) {
        auto* look = b->gameObject().getComponent<HintButtonLook>();
        const bool locked = look->lockMark->activeSelf(), offer = look->offerMark->activeSelf(),
                   opened = look->openedMark->activeSelf();
        // The three flags add up to the number of marks shown. If it is not exactly one, the
        // explanation is returned in place of the letters, so the failed comparison prints the
        // reason.
        if (locked + offer + opened != 1) return "one mark each expected";
        if (locked != (look->caption->color().a < 1.0f)) return "a locked caption is dimmed, no other";
        out += locked ? 'L' : offer ? 'O' : 'V';
    }
    return out;
}

TEST_F(HintWindowTest, ButtonsShowWhetherTheirHintIsLockedOnOfferOrOpened) {
    // The looks are attached before the first Window call because opening the window is what sets
    // them. Each needs its caption and all three marks, since looks reads every one of them.
    for (ButtonController* b : s.hintButtons) {
        GameObject& o = b->gameObject();
        auto* look = o.addComponent<HintButtonLook>();
        look->caption = s.scene->createObject("Label", &o)->addComponent<Text>();
        look->lockMark = s.scene->createObject("Lock", &o);
        look->offerMark = s.scene->createObject("Offer", &o);
        look->openedMark = s.scene->createObject("Opened", &o);
    }
    s.hints->Window();
    EXPECT_EQ(looks(s), "OLLL");
    askFor("Hint1");
    EXPECT_EQ(looks(s), "OOLL") << "prepared, the hint is not opened before the reward";
    watchAndClose();
    EXPECT_EQ(looks(s), "VOLL");
    s.hints->Window();
    s.hints->Window();
    EXPECT_EQ(looks(s), "VOLL") << "the same set keeps its looks";

    s.save->Save_Clear("Key_A");
    s.hints->Window();
    s.hints->Window();
    EXPECT_EQ(looks(s), "OLLL") << "a new set starts afresh";

    // The window is closed first so that the next call is an opening, the moment at which a
    // finished game is noticed.
    s.hints->Window();
    s.gm->gameClear = true;
    s.hints->Window();
    EXPECT_EQ(looks(s), "LLLL") << "a finished game offers nothing";
}

// Which button a set starts with, and which one each prepared hint switches on.
TEST(HintButtons, ComeOnStepByStep) {
    // buttons holds one entry more than steps: the state on opening, then the state after each
    // pick. For example, "1", "12", "12A" belongs to two picks.
    struct Case {
        const char* what;
        HintData set;
        std::vector<const char*> steps;  // picks in order
        std::vector<std::string> buttons;  // on at the start, then after each pick
    };
    const HandPos hp("h", {0, 0}, identityRotation());
    // Each pick switches on the next button that has something to offer. The second hint counts by
    // its text, so a picture alone is skipped and "1" goes to "1P". Without a position, "12" goes
    // straight to "12A". Without a first hint the set starts at the position, even if the second
    // hint has text, and failing that at the answer.
    const std::vector<Case> cases = {
        {"every hint", HintData("K", "Hint/A1", "t1", "Hint/A2", "t2", "Hint/APos", hp, "Hint/AAns", "ta"),
         {"Hint1", "Hint2", "Pos", "Answer"}, {"1", "12", "12P", "12PA", "12PA"}},
        {"second picture without text", HintData("K", "Hint/A1", "t1", "Hint/A2", "", "Hint/APos", hp, "", "ta"),
         {"Hint1", "Pos"}, {"1", "1P", "1PA"}},
        {"text-only first hint, no position", HintData("K", "", "t1", "", "t2", "", hp, "Hint/AAns", ""),
         {"Hint1", "Hint2"}, {"1", "12", "12A"}},
        {"no first hint", HintData("K", "", "", "", "t2", "Hint/APos", hp, "", "ta"), {"Pos"}, {"P", "PA"}},
        {"answer only", HintData("K", "", "", "", "", "", hp, "", "ta"), {}, {"A"}},
        {"nothing", HintData("K", "", "", "", "", "", hp, "", ""), {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintAdsScene::Setup setup = HintAdsScene::defaults();
        setup.datas = {c.set};
        HintAdsScene s(setup);
        s.hints->Window();
        std::vector<std::string> seen = {s.enabledButtons()};
        for (const char* pick : c.steps) {
            // The confirmation and the advertisement are left out: the pick is set by hand and the
            // loading routine started directly. This shows that the next button depends on the
            // preparation alone and not on the reward.
            s.hints->selectMode = pick;
            s.hints->startRoutine(s.hints->ImageLoad());
            s.frames(2);
            seen.push_back(s.enabledButtons());
        }
        EXPECT_EQ(seen, c.buttons);
    }
}

TEST_F(HintWindowTest, AFinishedGameDimsTheFirstButtonAndLooksForNoSet) {
    s.gm->gameClear = true;
    s.hints->Window();
    EXPECT_TRUE(s.panel("hint"));
    EXPECT_FALSE(s.hintButtons[0]->buttonEnabled);
    EXPECT_EQ(s.count("ゲームクリア済み"), 1);
    EXPECT_EQ(s.count("ヒントウィンドウ初期化"), 0);
    // -1 means that no set was chosen. The finished game is noticed before the window is
    // initialised, which is why the log has no entry for that either.
    EXPECT_EQ(s.hints->keepIndex(), -1);
}

TEST_F(HintWindowTest, PanelTransitions) {
    s.hints->Window();
    s.hints->Select("Hint1");
    s.hints->Check(false);
    EXPECT_TRUE(s.hints->selectMode.empty());
    EXPECT_FALSE(s.panel("check"));
    EXPECT_TRUE(s.panel("select"));
    EXPECT_EQ(s.lines().back(), "No");

    // Window closes whatever panel is up; opening again shows the selection panel.
    s.hints->Select("Hint1");
    // Closing switches off only the outer window and leaves the confirmation's own flag on. The
    // next opening therefore has to switch it off, or both inner panels would be up together.
    s.hints->Window();
    EXPECT_FALSE(s.panel("hint"));
    EXPECT_TRUE(s.panel("check"));
    s.hints->Window();
    EXPECT_FALSE(s.panel("check"));
    EXPECT_TRUE(s.panel("select"));

    s.hints->ErrorMessage("oops");
    EXPECT_TRUE(s.panel("error"));
    EXPECT_EQ(s.errorText(), "oops");
    // The selection is hidden by hand first, so that its return below can only come from closing
    // the error message.
    s.hints->SelectPanel(false);
    s.hints->ErrorMessageClose();
    EXPECT_FALSE(s.panel("error"));
    EXPECT_TRUE(s.panel("select"));

    // An unknown pick only hides the selection panel.
    s.hints->Select("Other");
    EXPECT_FALSE(s.panel("select"));
    EXPECT_FALSE(s.panel("check"));

    // The position hint, once opened, shows the hand and hides the text; closing the
    // image panel hides the hand and brings the selection back.
    s.hints->keep = s.hints->datas[0];
    // Any non-empty sprite marks the position hint as opened, so the transparent one is enough to
    // reach the shown state without an advertisement.
    s.hints->pos_Sprite = s.hints->toumei;
    s.hints->Select("Pos");
    EXPECT_TRUE(s.imageShown());
    EXPECT_TRUE(s.handShown());
    EXPECT_FALSE(s.hints->text->enabled());
    EXPECT_EQ(s.count("<color=magenta><size=20>ハンドオン\n</size></color>"), 1);
    s.hints->ImageClose();
    EXPECT_FALSE(s.imageShown());
    EXPECT_FALSE(s.handShown());
    EXPECT_TRUE(s.panel("select"));
    EXPECT_EQ(s.count("<color=magenta><size=20>ハンドオフ\n</size></color>"), 1);
    s.hints->ImageClose();
    EXPECT_EQ(s.count("ハンドオフ"), 1) << "a hidden hand is not hidden again";
}

// The hand belongs to the position picture alone: whichever way the position hint
// ended (its advertisement closed early, failing to show, or watched), another hint
// shown afterwards shows without it.
TEST(HintWindow, TheHandShowsOnlyWithThePositionHint) {
    enum class PosEnd { ClosedEarly, FailedToShow, Watched };
    for (PosEnd end : {PosEnd::ClosedEarly, PosEnd::FailedToShow, PosEnd::Watched}) {
        SCOPED_TRACE(static_cast<int>(end));
        HintAdsScene t;
        // There is no fixture here, so each round builds its own scene and waits for the first
        // advertisement itself.
        t.advance(400);
        t.hints->Window();
        t.hints->Select("Hint1");
        t.hints->Check(true);
        // The first hint is opened in full, 50 ms for its picture and 3000 ms for the
        // advertisement, so that at the end of the round it can be shown again without asking for
        // another one.
        t.advance(3050);
        t.net->closeFullScreen();
        t.frames(1);
        t.advance(400);
        ASSERT_TRUE(t.hints->hint1_Sprite);
        t.hints->ImageClose();

        // Switched on only now, since the first hint needed an advertisement that works.
        if (end == PosEnd::FailedToShow) t.net->setShowFails(AdFormat::Rewarded, true);
        t.hints->Select("Pos");
        t.hints->Check(true);
        // 3050 ms is long enough for the reward. 500 ms ends well before it, yet gives the picture
        // time to load and a failing advertisement time to report its error.
        t.advance(end == PosEnd::Watched ? 3050 : 500);
        if (end == PosEnd::FailedToShow) {
            ASSERT_TRUE(t.panel("error"));
            t.hints->ErrorMessageClose();
        } else {
            t.net->closeFullScreen();
            t.frames(1);
        }
        EXPECT_EQ(static_cast<bool>(t.hints->pos_Sprite), end == PosEnd::Watched);
        // The hand is already on when the position picture is prepared, possibly on a panel that
        // is hidden. Only both together mean that the player can see it.
        EXPECT_EQ(t.handShown() && t.imageShown(), end == PosEnd::Watched);

        // After a watched advertisement the image panel is still up with the hand on it, as
        // nothing has closed it. Select itself must take the hand away when it changes to the
        // first hint.
        t.hints->Select("Hint1");
        EXPECT_TRUE(t.imageShown());
        EXPECT_EQ(t.shownSprite(), "A1");
        EXPECT_FALSE(t.handShown());
    }
}

// The hand stands only over the opened position picture. Every way a position hint's
// advertisement can grant nothing leaves it down on each screen that follows: the
// error dialog, the hint list, and the question of a hint not yet opened. Watched to
// its reward, it shows over its picture and goes down for the next question.
TEST(HintWindow, TheHandIsDownWheneverThePositionHintGrantedNothing) {
    enum class End { FailsToShow, ClosedBeforeReward, NotLoaded, StillLoading, Offline, Watched };
    struct Case {
        const char* what;
        End end;
        const char* firstScreen;  // the panel up once the advertisement is over
    };
    const Case cases[] = {
        {"fails to show", End::FailsToShow, "error"},
        {"closed before its reward", End::ClosedBeforeReward, "select"},
        {"its load failed", End::NotLoaded, "error"},
        {"still loading", End::StillLoading, "error"},
        {"no network", End::Offline, "error"},
        {"watched to its reward", End::Watched, "select"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintAdsScene::Setup setup = HintAdsScene::defaults();
        if (c.end == End::NotLoaded) setup.network.fill[static_cast<std::size_t>(AdFormat::Rewarded)] = false;
        if (c.end == End::StillLoading) setup.network.latencyMs = kSlowAdLatencyMs;
        if (c.end == End::Offline) setup.network.offline = true;
        if (c.end == End::FailsToShow) setup.network.showFails[static_cast<std::size_t>(AdFormat::Rewarded)] = true;
        HintAdsScene t(setup);
        t.advance(400);
        t.hints->Window();

        t.hints->Select("Pos");
        ASSERT_TRUE(t.panel("check"));
        t.hints->Check(true);
        t.advance(c.end == End::Watched ? 3050 : 500);
        if (t.net->fullScreen()) {
            t.net->closeFullScreen();
            t.frames(1);
        }
        ASSERT_TRUE(t.panel(c.firstScreen));
        EXPECT_FALSE(t.blocked());
        if (c.end == End::Watched) {
            ASSERT_TRUE(t.hints->pos_Sprite);
            EXPECT_TRUE(t.imageShown() && t.handShown()) << "over the opened position picture";
        } else {
            EXPECT_FALSE(t.hints->pos_Sprite);
            EXPECT_FALSE(t.handShown()) << "over the " << c.firstScreen << " panel";
            if (t.panel("error")) {
                t.hints->ErrorMessageClose();
                EXPECT_FALSE(t.handShown()) << "over the hint list";
            }
        }

        t.hints->Select("Answer");
        ASSERT_TRUE(t.panel("check"));
        EXPECT_FALSE(t.handShown()) << "over the question of a hint not yet opened";
        t.hints->Check(false);
        EXPECT_FALSE(t.handShown()) << "over the hint list";
    }
}

TEST(HintSets, ReadFromASceneFile) {
    HeadlessRunner runner;
    registerGameTypes(runner.engine().types());
    // The game types may already include the hint types, so these are registered only if
    // HintManager is not known yet.
    if (!runner.engine().types().find<HintManager>()) registerHintTypes(runner.engine().types());
    // A set can be written in two forms. The object form names its fields, and those left out stay
    // empty. The array form gives all nine in order: name, first picture and text, second picture
    // and text, position picture, hand, answer picture and text. The hand has the same two forms,
    // and its rotation is either a number of degrees or a quaternion.
    const Json scene = Json::parse(R"({"objects": [{"name": "Hints", "components": [{"type": "HintManager", "fields": {
        "datas": [
          {"name": "Key_A", "hint1": "Hint/A1", "hint1text": "first", "handPos": {"name": "h", "pos": [120, -40], "rota": 90}},
          ["Key_B", "", "t1", "", "t2", "Hint/BPos", ["hb", [1, 2], {"x": 0, "y": 0, "z": 0, "w": 1}], "", "ta"]
        ]}}]}]})");
    std::string error;
    auto loaded = loadSceneJson(runner.engine(), scene, "hints", error);
    ASSERT_TRUE(loaded) << error;
    auto* hints = loaded->find("Hints")->getComponent<HintManager>();
    ASSERT_EQ(hints->datas.size(), 2u);
    EXPECT_EQ(hints->datas[0].hint1text, "first");
    EXPECT_TRUE(hints->datas[0].hint2text.empty());
    EXPECT_EQ(hints->datas[0].handPos.pos, (Vec2{120, -40}));
    // glm::angle gives radians, so the 90 in the scene is compared after conversion, with a small
    // tolerance for rounding.
    EXPECT_NEAR(glm::angle(hints->datas[0].handPos.rota), glm::radians(90.0f), 1e-5f);
    EXPECT_EQ(hints->datas[1].pos, "Hint/BPos");
    EXPECT_EQ(hints->datas[1].handPos.name, "hb");
    EXPECT_EQ(hints->datas[1].answerText, "ta");

    // The three cases are a field name that does not exist, an array with too few entries, and a
    // name that is not a string.
    for (const char* bad : {R"({"name": "K", "hint3": "x"})", R"(["K", "x"])", R"({"name": 3})"}) {
        // Each case starts from a copy of the scene that loaded above and replaces nothing but
        // datas, so a refusal can only come from there. The error has to name that field.
        Json broken = scene;
        broken["objects"][0]["components"][0]["fields"]["datas"] = Json::array({Json::parse(bad)});
        EXPECT_FALSE(loadSceneJson(runner.engine(), broken, "hints", error)) << bad;
        EXPECT_NE(error.find("datas"), std::string::npos) << error;
    }
}
