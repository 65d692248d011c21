/*
 * Fills the view factory's table and hands over the start of the catalogue requests. The frame can
 * then create these views by their FrameView key without including their headers.
 */
#include "services/ServicesRegistration.h"

#include "frame/ZelkScreenManager.h"
#include "frame/ZelkViewFactory.h"
#include "services/AppManager.h"
#include "services/MoreGameView.h"
#include "services/MoreGamesBtnView.h"
#include "services/TuiChuView.h"
#include "services/YinSiView.h"

void ServicesRegistration::registerViews() {
    ZelkViewFactory::set(FrameView::MoreGames, ZelkViewFactory::of<MoreGameView>());
    ZelkViewFactory::set(FrameView::MoreGamesButton, ZelkViewFactory::of<MoreGamesBtnView>());
    ZelkViewFactory::set(FrameView::ExitPopup, ZelkViewFactory::of<TuiChuView>());
    ZelkViewFactory::set(FrameView::Consent, ZelkViewFactory::of<YinSiView>());
    // The exit, new, hot and interstitial lists.
    ZelkScreenManager::getInstance()->setFirstHomeStart([] {
        AppManager* apps = AppManager::getInstance();
        apps->addTuiChuAppHttp();
        apps->addXinAppHttp();
        apps->addHuoBaoAppHttp();
        apps->addChaPinAppHttp();
    });
}
