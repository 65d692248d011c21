#include "DemoScript.h"

namespace {

// A first start: nothing but the consent pop-up until the player agrees.
const char* const kFirstStart = R"(# A first start: the consent pop-up grows in, the player agrees.
wait 1
shot 01-consent
dump 01-consent
tap @:YinSiView/di/agree
# The loading view covers the change to the logo scene.
wait 0.4
shot 02-loading
wait 1.1
shot 03-logo
dump 03-logo
)";

// A later start: the consent is remembered, the logo scene comes at once.
const char* const kLaterStart = R"(# A later start: the logo scene is there at once.
wait 0.25
shot 03-logo
dump 03-logo
)";

// From the logo on, every start goes the same way.
const char* const kFromLogo = R"(# The logo hands over to the home scene, through the loading view again.
wait 0.5
shot 04-to-home
wait 1.2
shot 05-home
dump 05-home
host bannerSuccess
wait 0.5
shot 06-banner
# The back key opens the exit pop-up; "Keep playing" slides it away again.
key back
wait 0.6
shot 07-back
dump 07-back
tap @tuichu_view/close
wait 0.6
# Start: the button bounces, then the girl selection comes through the loading view.
tap @:HomeView/start
wait 2
shot 08-girls
dump 08-girls
# A girl is chosen; the step map follows.
tap @:SelectGirlView/select_girl#1
wait 2
shot 09-map
dump 09-map
# The trophy step opens the trophy room.
tap @:MapView/step7
wait 2.2
shot 10-trophies
dump 10-trophies
)";

} // namespace

std::string getDemoScript(DemoStart start) {
    return std::string(start == DemoStart::First ? kFirstStart : kLaterStart) + kFromLogo;
}
