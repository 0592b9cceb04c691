#pragma once
// Faults: what must never happen, whatever the data (a null reference followed, a sequence step whose
// owner resolves to nothing). They are programming errors, not bad files: a console error always, and in
// the sanitizer build, where the tests run, an abort right there, so the test that meets one fails at
// its cause. A released game says it and goes on.
#include <string_view>

namespace eng {

/// Whether a fault stops the program (the sanitizer build) or only says so.
bool faultsAbort();

/// Says "Fault: <what>" as a console error; then aborts where faults stop the program.
void fault(std::string_view what);

}  // namespace eng
