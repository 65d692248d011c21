#pragma once

#include <string>

// Which start of the app the demo meets: the first shows the consent pop-up, a later one the logo at once.
enum class DemoStart { First, Later };

// The script a headless run plays when it is given none: from the start through the logo, home, the girl
// selection and the map into the trophy room, with a screenshot and a dump at each step.
[[nodiscard]] std::string getDemoScript(DemoStart start);
