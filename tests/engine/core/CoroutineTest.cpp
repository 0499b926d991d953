#include <gtest/gtest.h>

#include "Recorder.h"

using engine::Coroutine;
using engine::GameObject;

namespace {
constexpr float kFrame = 1.0f / 60;

struct Host : engine::Component {
  std::vector<std::string> trace;
};

class CoroutineTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
  // Members are initialised in declaration order, so the runtime exists before this object is
  // created.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

Coroutine Steps(Host& h) {
  h.trace.push_back("begin");
  co_await engine::NextFrame();
  h.trace.push_back("next");
  co_await engine::EndOfFrame();
  h.trace.push_back("end");
  co_await engine::Seconds(0.1f);
  h.trace.push_back("seconds");
}

TEST_F(CoroutineTest, RunsToItsFirstWaitAtOnceThenFollowsTheFrame) {
  host->StartCoroutine(Steps(*host));
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin"}));
  // One step resumes both waits: NextFrame during the frame and EndOfFrame at its close. The 0.1 s
  // wait therefore begins as frame 1 ends; five more frames make 0.083 s and the sixth completes
  // it.
  runtime.Step(kFrame);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"begin", "next", "end"}));
  for (int i = 0; i < 5; ++i) runtime.Step(kFrame);
  EXPECT_EQ(host->trace.size(), 3u) << "0.1 s not yet passed after 5 frames";
  runtime.Step(kFrame);
  EXPECT_EQ(host->trace.back(), "seconds");
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 0u);
}

TEST_F(CoroutineTest, AWaitBegunInStartOrUpdateResumesInALaterFrame) {
  struct Starter : engine::Component {
    std::vector<int64_t> resumedIn;
    void Start() override {
      // Start runs inside frame 1, yet NextFrame must not resume in that same frame. A wait of
      // zero seconds also costs a frame, hence 2 and then 3.
      StartCoroutine([](Starter& s) -> Coroutine {
        co_await engine::NextFrame();
        s.resumedIn.push_back(engine::Time::FrameCount());
        co_await engine::Seconds(0);
        s.resumedIn.push_back(engine::Time::FrameCount());
      }(*this));
    }
  };
  auto* starter = GameObject::Create("s")->AddComponent<Starter>();
  for (int i = 0; i < 4; ++i) runtime.Step(kFrame);
  EXPECT_EQ(starter->resumedIn, (std::vector<int64_t>{2, 3})) << "started in frame 1";
}

TEST_F(CoroutineTest, ScaledWaitsStandStillAtTimeScaleZeroRealOnesGoOn) {
  bool scaled = false, real = false;
  host->StartCoroutine([](bool& done) -> Coroutine {
    co_await engine::Seconds(0.05f);
    done = true;
  }(scaled));
  host->StartCoroutine([](bool& done) -> Coroutine {
    co_await engine::RealSeconds(0.05f);
    done = true;
  }(real));
  // Both waits need three frames at normal speed. Ten frames at scale zero finish only the
  // real-time one, and the scaled one resumes counting when the scale returns to 1.
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) runtime.Step(kFrame);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine::Time::SetTimeScale(1);
  for (int i = 0; i < 10; ++i) runtime.Step(kFrame);
  EXPECT_TRUE(scaled);
}

TEST_F(CoroutineTest, WaitsForAnotherSequenceAndStopsByHandle) {
  std::vector<int> order;
  auto child = host->StartCoroutine([](std::vector<int>& o) -> Coroutine {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    o.push_back(1);
  }(order));
  host->StartCoroutine([](std::vector<int>& o, engine::CoroutineHandle c) -> Coroutine {
    // Waiting on a handle resumes after that sequence has finished, so 2 must follow 1.
    co_await c;
    o.push_back(2);
  }(order, child));
  auto doomed = host->StartCoroutine([](std::vector<int>& o) -> Coroutine {
    co_await engine::NextFrame();
    o.push_back(99);
  }(order));
  // This sequence has already run to its first wait; stopping it there means 99 is not added.
  host->StopCoroutine(doomed);
  for (int i = 0; i < 3; ++i) runtime.Step(kFrame);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(CoroutineTest, AStoppedSequenceNeverWakesTheOneReusingItsSlot) {
  int wakes = 0;
  auto first = host->StartCoroutine([]() -> Coroutine { co_await engine::NextFrame(); }());
  // The stopped sequence had a wait pending for the next frame. The second one waits for the same
  // frame and must be resumed through its own wait; its 100 s wait then keeps it alive past the
  // check.
  host->StopCoroutine(first);
  host->StartCoroutine([](int& w) -> Coroutine {
    co_await engine::NextFrame();
    ++w;
    co_await engine::Seconds(100);
  }(wakes));
  runtime.Step(kFrame);
  EXPECT_EQ(wakes, 1);
}

TEST_F(CoroutineTest, AFailureInsideIsLoggedAndEndsOnlyThatSequence) {
  std::vector<std::string> errors;
  // The listener writes to a local vector, so it is removed before the ASSERT below can leave the
  // test. Echo is off meanwhile because the error is expected.
  const int id = engine::Log::AddListener([&](engine::LogType, std::string_view m) { errors.emplace_back(m); });
  engine::Log::SetEcho(false);
  int ticks = 0;
  host->StartCoroutine([]() -> Coroutine {
    co_await engine::NextFrame();
    throw std::runtime_error("sequence broke");
  }());
  host->StartCoroutine([](int& t) -> Coroutine {
    for (;;) {
      co_await engine::NextFrame();
      ++t;
    }
  }(ticks));
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  engine::Log::RemoveListener(id);
  engine::Log::SetEcho(true);
  EXPECT_EQ(ticks, 2);
  // One error over two frames: the failed sequence is not resumed again, while its neighbour ticks
  // in both.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sequence broke"), std::string::npos);
  EXPECT_NE(errors[0].find("'host'"), std::string::npos);
}

TEST_F(CoroutineTest, DestroyingTheOwnerStopsItsSequences) {
  int ticks = 0;
  host->StartCoroutine([](int& t) -> Coroutine {
    for (;;) {
      co_await engine::NextFrame();
      ++t;
    }
  }(ticks));
  // Destruction waits for the end of the frame, so the sequence gets one more tick. After the
  // first step host must not be used, and only the local counter and the scheduler are read.
  engine::Destroy(&host->gameObject());
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  EXPECT_EQ(ticks, 1) << "it ran in the frame of the destroy, then never again";
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 0u);
}

TEST_F(CoroutineTest, ASequenceMayDeactivateItsOwnObject) {
  host->StartCoroutine([](Host& h) -> Coroutine {
    co_await engine::NextFrame();
    h.gameObject().SetActive(false);
    h.trace.push_back("after");  // runs on until its next wait, then stops
    co_await engine::NextFrame();
    h.trace.push_back("never");
  }(*host));
  runtime.Step(kFrame);
  runtime.Step(kFrame);
  // The host is only deactivated, not destroyed, so its trace can still be read.
  EXPECT_EQ(host->trace, (std::vector<std::string>{"after"}));
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 0u);
}

// A component's sequences are tracked one by one: those that end on their own, in any order, leave
// the others running, StopAllCoroutines stops exactly the owner's remaining ones (another
// component's go on), and one that stops all from inside itself ends at its wait.
TEST_F(CoroutineTest, StopAllEndsTheOwnersRemainingSequencesWhicheverEndedBefore) {
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  const auto runFor = [](Host& h, std::string name, int frames) -> Coroutine {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    h.trace.push_back(name);
  };
  host->StartCoroutine(runFor(*host, "oldest", 1000));
  host->StartCoroutine(runFor(*host, "middle", 1));
  host->StartCoroutine(runFor(*host, "newest", 1000));
  host->StartCoroutine(runFor(*host, "second", 2));
  other->StartCoroutine(runFor(*other, "other", 3));
  for (int i = 0; i < 2; ++i) runtime.Step(kFrame);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"middle", "second"}));
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 3u);
  host->StopAllCoroutines();
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 1u);
  for (int i = 0; i < 3; ++i) runtime.Step(kFrame);
  EXPECT_EQ(host->trace.size(), 2u) << "nothing of the host's ran after";
  EXPECT_EQ(other->trace, (std::vector<std::string>{"other"}));

  host->StartCoroutine(runFor(*host, "after", 1));
  host->StartCoroutine([](Host& h) -> Coroutine {
    h.StopAllCoroutines();
    h.trace.push_back("stopped all");
    co_await engine::NextFrame();
    h.trace.push_back("never");
  }(*host));
  runtime.Step(kFrame);
  EXPECT_EQ(host->trace.back(), "stopped all");
  EXPECT_EQ(runtime.Scheduler().RunningCount(), 0u);
  host->StartCoroutine(runFor(*host, "again", 1));
  runtime.Step(kFrame);
  EXPECT_EQ(host->trace.back(), "again") << "the owner starts afresh";
}

}  // namespace
