/*
 * Checks that copying an object tree gives a complete, independent copy, and that scene events
 * cope with dead targets and changing handler lists. The tests build a template from live objects,
 * instantiate it, and compare structure, references and hook order with the original. Hook order
 * comes from a journal shared by the recorder components; TakeJournal returns the entries and
 * empties it, so each call shows only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Recorder.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Holds the kinds of state a copy has to treat differently: references into the tree and out of
// it, a list of references, a plain value and an event with a bound handler.
struct Linker : engine::Component {
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  std::vector<Ref<Linker>> peers;
  int value = 0;
  engine::SceneEvent<> clicked;
  int clicks = 0;
  void Click() { ++clicks; }
};

class InstantiateTest : public ::testing::Test {
 protected:
  // Drops entries left behind by earlier tests.
  void SetUp() override { TakeJournal(); }
  engine::Runtime runtime;
};

TEST_F(InstantiateTest, CopiesTheTreeAndRedirectsInnerReferences) {
  auto* outsider = GameObject::Create("outsider");
  auto* root = GameObject::Create("Building");
  root->layer = 8;
  root->transform().SetLocalPosition({1, 2, 3});
  auto* child = GameObject::Create("Roof", &root->transform());
  child->SetActive(false);
  child->transform().SetLocalScale({2, 2, 2});
  auto* a = root->AddComponent<Linker>();
  auto* b = child->AddComponent<Linker>();
  a->inside = child;
  a->outside = outsider;
  // One peer sits on the root and one on the child, so redirection must reach inside containers
  // and across the tree.
  a->peers = {Ref<Linker>(a), Ref<Linker>(b)};
  a->value = 42;
  a->clicked.AddListener(b, &Linker::Click);

  GameObject* copy = engine::Instantiate(*root);
  EXPECT_EQ(copy->name, "Building(Clone)");
  EXPECT_EQ(copy->layer, 8);
  ASSERT_EQ(copy->transform().ChildCount(), 1);
  GameObject& copyChild = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copyChild.name, "Roof") << "only the root gets the suffix";
  EXPECT_FALSE(copyChild.activeSelf());
  EXPECT_EQ(copyChild.transform().GetLocalScale(), engine::Vector3(2, 2, 2));
  // The copy has no parent, so its world position equals the local one set on the template.
  EXPECT_EQ(copy->transform().GetPosition(), engine::Vector3(1, 2, 3));

  auto* ca = copy->GetComponent<Linker>();
  auto* cb = copyChild.GetComponent<Linker>();
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  EXPECT_NE(ca, a);
  EXPECT_EQ(ca->value, 42);
  EXPECT_EQ(ca->inside.Get(), &copyChild) << "inner references follow the copy";
  EXPECT_EQ(ca->outside.Get(), outsider) << "outer references stay";
  ASSERT_EQ(ca->peers.size(), 2u);
  EXPECT_EQ(ca->peers[0].Get(), ca);
  EXPECT_EQ(ca->peers[1].Get(), cb);
  EXPECT_EQ(a->inside.Get(), child) << "the template is untouched";

  // The template's handler was bound to the child's component, so the copy must call its own
  // child's. That child is inactive, which does not keep the handler from running.
  ca->clicked.Invoke();
  EXPECT_EQ(cb->clicks, 1) << "wired handlers follow the copy";
  EXPECT_EQ(b->clicks, 0);
}

TEST_F(InstantiateTest, CopyGetsAwakeAfterItIsCompleteAndInactivePartsWait) {
  auto* tpl = GameObject::Create("tpl");
  // The tag is set after Awake has already run on the template. The copy logs as root.Awake only
  // because its fields are filled in before its own Awake.
  tpl->AddComponent<Recorder>()->tag = "root";
  auto* hidden = GameObject::Create("hidden", &tpl->transform());
  hidden->AddComponent<Recorder>()->tag = "hidden";
  hidden->SetActive(false);
  // Clears the template's own hooks, so what follows belongs to the copy.
  TakeJournal();
  GameObject* copy = engine::Instantiate(*tpl);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"root.Awake", "root.OnEnable"}));
  // The hidden part of the template was awake before it was hidden, but its copy still gets an
  // Awake of its own on first activation.
  copy->transform().GetChild(0)->gameObject().SetActive(true);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"hidden.Awake", "hidden.OnEnable"}));
}

TEST_F(InstantiateTest, InactiveTemplateGivesInactiveCopyUnderParent) {
  auto* parent = GameObject::Create("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  auto* tpl = GameObject::Create("tpl");
  tpl->transform().SetLocalPosition({1, 0, 0});
  // Deactivated before the recorder is added, so neither template nor copy logs a hook.
  tpl->SetActive(false);
  auto* rec = tpl->AddComponent<Recorder>();
  (void)rec;
  // The local position is kept, not the world one: 10 from the parent plus 1 gives 11.
  GameObject* copy = engine::Instantiate(*tpl, &parent->transform());
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().GetParent(), &parent->transform());
  EXPECT_EQ(copy->transform().GetPosition(), engine::Vector3(11, 0, 0)) << "local placement kept under the parent";
  EXPECT_TRUE(TakeJournal().empty());

  // Instantiating a component copies its whole object and returns the matching component on the
  // copy.
  auto* recCopy = engine::Instantiate(*tpl->GetComponent<Recorder>(), &parent->transform());
  EXPECT_EQ(recCopy->gameObject().transform().GetParent(), &parent->transform());
}

TEST_F(InstantiateTest, SceneEventSkipsHandlersOfDestroyedObjects) {
  auto* a = GameObject::Create("a")->AddComponent<Linker>();
  auto* b = GameObject::Create("b")->AddComponent<Linker>();
  int freeCalls = 0;
  a->clicked.AddListener(b, &Linker::Click);
  a->clicked.AddListener([&] { ++freeCalls; });
  engine::Ref<Linker> bRef(b);
  // Takes effect at once, with no step needed. The handler bound to the component is then skipped,
  // while the plain callable, which has no owner, still runs.
  engine::DestroyImmediate(&b->gameObject());
  a->clicked.Invoke();
  EXPECT_FALSE(bRef);
  EXPECT_EQ(freeCalls, 1);
}

// A handler that changes the list mid-raise: this raise runs the handlers it started with, the
// next raise the changed list.
TEST_F(InstantiateTest, SceneEventChangedWhileRaisedTakesEffectAtTheNextRaise) {
  engine::SceneEvent<int> event;
  std::vector<int> heard;
  event.AddListener([&](int n) {
    heard.push_back(n);
    if (n == 1) {
      // The handler removes itself while running, so the raise has to keep its handlers alive
      // until it ends. The second handler still adds 10 although it has left the list, and the
      // next raise reaches only the new one: 2 * 100 = 200.
      event.RemoveAllListeners();
      event.AddListener([&](int m) { heard.push_back(m * 100); });
    }
  });
  event.AddListener([&](int n) { heard.push_back(n * 10); });
  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 10}));
  EXPECT_EQ(event.Count(), 1u);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 10, 200}));
  engine::SceneEvent<int> copy = event;  // a list of its own
  copy.RemoveAllListeners();
  EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
