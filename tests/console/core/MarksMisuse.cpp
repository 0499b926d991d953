// Compiled by the tests with one of the MISUSE_* macros defined: each misuse of the marks must be
// refused by the compiler. Without one it compiles, which shows the refusals come from the misuse.
#include "console/core/Debuggable.h"

struct Marked : engine::Object {
  bool visible = true;
  void Reset() {}
  void Resize(float) {}

 private:
  int secret = 0;
};

#if defined(MISUSE_ACTION_WITH_PARAMETER)
DEBUGGABLE_TYPE(Marked, DEBUGGABLE_ACTION(Resize, "G"))
#elif defined(MISUSE_PRIVATE_FIELD)
DEBUGGABLE_TYPE(Marked, DEBUGGABLE_FIELD(secret, "G"))
#else
DEBUGGABLE_TYPE(Marked, DEBUGGABLE_FIELD(visible, "G"), DEBUGGABLE_ACTION(Reset, "G"))
#endif

int main() { return DebuggableMarksOf(DebuggableTag<Marked>{}).members.size() == 2 ? 0 : 1; }
