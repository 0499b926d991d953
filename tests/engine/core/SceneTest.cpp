/*
 * Drives scene loading and focus changes through a live runtime. Scenes are registered as an
 * index, a name and a build callback, then loaded at once or at the end of a step, and the tests
 * check what was destroyed, rebuilt and reported. The scene table is static, so the fixture clears
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using engine::GameObject;
using engine::SceneManager;

namespace {
constexpr float kFrame = 1.0f / 60;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Clear();
    TakeJournal();
  }
  void TearDown() override { SceneManager::Clear(); }
  engine::Runtime runtime;
};

TEST_F(SceneTest, LoadIsDeferredToTheEndOfTheFrameAndKeepsSurvivors) {
  int builds = 0;
  SceneManager::Register(0, "Game", [&] {
    ++builds;
    GameObject::Create("level")->AddComponent<Recorder>()->tag = "level";
  });
  SceneManager::LoadSceneNow(0);
  auto* console = GameObject::Create("console");
  engine::DontDestroyOnLoad(*console);
  // The reference turns false when its object is destroyed, which tells the old level from the
  // rebuilt one of the same name.
  engine::Ref<GameObject> level(runtime.FindGameObject("level"));
  ASSERT_TRUE(level);
  std::vector<int> loaded;
  // Added after the first load, so it hears the deferred one only: builds reaches 2 while loaded
  // holds a single 0.
  SceneManager::AddSceneLoadedListener([&](int index) { loaded.push_back(index); });

  struct Reloader : engine::Component {
    void Update() override { SceneManager::LoadScene(0); }
  };
  auto* reloader = console->AddComponent<Reloader>();
  runtime.Step(kFrame);
  // The component survives with the console and would ask for another load on each further update.
  reloader->SetEnabled(false);
  EXPECT_FALSE(level) << "the old scene is gone";
  EXPECT_NE(runtime.FindGameObject("level"), nullptr) << "and built again";
  EXPECT_NE(runtime.FindGameObject("console"), nullptr) << "survivors stay";
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(loaded, std::vector<int>{0});
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
}

TEST_F(SceneTest, BeforeAwakeListenersRunAfterTheBuildAndBeforeAnyAwake) {
  std::vector<std::string> order;
  struct Reader : engine::Component {
    std::vector<std::string>* order = nullptr;
    void Awake() override { order->push_back("Awake"); }
  };
  SceneManager::Register(3, "Other", [&] {
    order.push_back("build");
    // The pointer is set after AddComponent returns, which works because Awake waits until the
    // build is done; an Awake inside AddComponent would find it null.
    GameObject::Create("reader")->AddComponent<Reader>()->order = &order;
  });
  SceneManager::AddBeforeAwakeListener([&](int) { order.push_back("seed"); });
  SceneManager::LoadSceneNow(3);
  EXPECT_EQ(order, (std::vector<std::string>{"build", "seed", "Awake"}));
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAMessage) {
  std::string error;
  // The text is copied into a string, since the view need not outlive the callback.
  const int id = engine::Log::AddListener([&](engine::LogType, std::string_view m) { error = m; });
  engine::Log::SetEcho(false);
  SceneManager::LoadScene(7);
  engine::Log::SetEcho(true);
  engine::Log::RemoveListener(id);
  EXPECT_NE(error.find("7"), std::string::npos);
  EXPECT_THROW(SceneManager::LoadSceneNow(7), std::invalid_argument);
}

TEST_F(SceneTest, ApplicationFocusReachesListenersAndComponents) {
  struct Watcher : engine::Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
  };
  auto* watcher = GameObject::Create("w")->AddComponent<Watcher>();
  std::vector<bool> heard;
  const int id = engine::Application::AddFocusListener([&](bool f) { heard.push_back(f); });
  // This first call is heard as a change, so the application starts out focused.
  engine::Application::NotifyFocus(false);
  engine::Application::NotifyFocus(false);  // no change, no notification
  engine::Application::NotifyFocus(true);
  engine::Application::RemoveListener(id);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));
}

}  // namespace
