#pragma once

// The script a headless run plays when it is given none: a first start through the consent pop-up, the logo
// and the loading view, with a screenshot and a dump at each step.
[[nodiscard]] const char* getDemoScript();
