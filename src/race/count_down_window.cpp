/*
 * Runs the count as one routine that shows a number, waits a second and steps down.
 */
#include "race/count_down_window.h"

#include <string>

#include "platform/engine.h"

namespace starhop {

void CountDownWindow::Execution() {
    if (!gameObject().activeInHierarchy())
        return;
    startRoutine(Count());
}

void CountDownWindow::Show() {
    if (currentNumberText)
        currentNumberText->text = std::to_string(currentNumber);
}

platform::Routine CountDownWindow::Count() {
    Show();
    co_await platform::WaitRealSeconds{1};
    for (;;) {
        // This is the number that has just had its second: from 3, the panel shows 3, 2, 1 and
        // ends after three seconds.
        const int shown = currentNumber--;
        if (shown == 1) {
            CountIsFinished.invoke();
            platform::engine().destroy(gameObject());
            co_return;
        }
        Show();
        co_await platform::WaitRealSeconds{1};
    }
}

}  // namespace starhop
