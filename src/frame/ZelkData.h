/*
 * Keeps shared game state as independent values behind getter and setter pairs. A setter only
 * stores its argument: it checks no range, tells no one and touches no other field, so readers see
 * a change when they next ask. The starting values sit beside the fields, which makes a new object
 * usable before anything has been loaded into it. Two members refer to framework objects, and they
 * differ in ownership: one keeps its object alive, the other does not.
 */
#pragma once

#include "fw/base/RefPtr.h"

namespace fw {
class Node;
// A forward declaration is enough here because the destructor and the face accessors are defined
// in the source file, which includes the full type.
class RenderTexture;
} // namespace fw

// The in-memory state of one run: the chosen girl and prince, the worn items, the coin count, the saved face
// and the banner and reward-video flags. Setters persist nothing (see ZelkLocalManager::onWriteLocal).
class ZelkData {
public:
    // Created with the defaults on first use, never freed by the game.
    static ZelkData* getInstance();
    // For test harnesses that boot the game several times in one process: the next getInstance() starts
    // from the defaults again.
    static void destroyInstance();

    // Destruction also gives up the reference to the saved face. Pointers taken from getInstance
    // earlier are invalid afterwards and must be fetched again.
    virtual ~ZelkData();
    // Copying is barred so that there cannot be two diverging sets of values.
    ZelkData(const ZelkData&) = delete;
    ZelkData& operator=(const ZelkData&) = delete;

    [[nodiscard]] virtual bool getISAPPQUEST() const { return m_isAppQuest; }
    virtual void setISAPPQUEST(bool value) { m_isAppQuest = value; }
    [[nodiscard]] virtual bool getFirstHome() const { return m_firstHome; }
    virtual void setFirstHome(bool value) { m_firstHome = value; }
    // The four numbered values are stored separately; setting one leaves the other three as they
    // were.
    [[nodiscard]] virtual int getMeiMao1() const { return m_meiMao1; }
    virtual void setMeiMao1(int value) { m_meiMao1 = value; }
    [[nodiscard]] virtual int getMeiMao2() const { return m_meiMao2; }
    virtual void setMeiMao2(int value) { m_meiMao2 = value; }
    [[nodiscard]] virtual int getMeiMao3() const { return m_meiMao3; }
    virtual void setMeiMao3(int value) { m_meiMao3 = value; }
    [[nodiscard]] virtual int getMeiMao4() const { return m_meiMao4; }
    virtual void setMeiMao4(int value) { m_meiMao4 = value; }
    [[nodiscard]] virtual int getYanJing() const { return m_yanJing; }
    virtual void setYanJing(int value) { m_yanJing = value; }
    [[nodiscard]] virtual int getYanYing() const { return m_yanYing; }
    virtual void setYanYing(int value) { m_yanYing = value; }
    [[nodiscard]] virtual int getYanXian() const { return m_yanXian; }
    virtual void setYanXian(int value) { m_yanXian = value; }
    [[nodiscard]] virtual int getJieMao1() const { return m_jieMao1; }
    virtual void setJieMao1(int value) { m_jieMao1 = value; }
    [[nodiscard]] virtual int getJieMao2() const { return m_jieMao2; }
    virtual void setJieMao2(int value) { m_jieMao2 = value; }
    [[nodiscard]] virtual int getJieMao3() const { return m_jieMao3; }
    virtual void setJieMao3(int value) { m_jieMao3 = value; }
    [[nodiscard]] virtual int getJieMao4() const { return m_jieMao4; }
    virtual void setJieMao4(int value) { m_jieMao4 = value; }
    [[nodiscard]] virtual int getSaiHong() const { return m_saiHong; }
    virtual void setSaiHong(int value) { m_saiHong = value; }
    [[nodiscard]] virtual int getKouHong() const { return m_kouHong; }
    virtual void setKouHong(int value) { m_kouHong = value; }
    [[nodiscard]] virtual int getXieZi() const { return m_xieZi; }
    virtual void setXieZi(int value) { m_xieZi = value; }
    [[nodiscard]] virtual int getTouShi() const { return m_touShi; }
    virtual void setTouShi(int value) { m_touShi = value; }
    [[nodiscard]] virtual int getErHuan() const { return m_erHuan; }
    virtual void setErHuan(int value) { m_erHuan = value; }
    [[nodiscard]] virtual int getXiangLian() const { return m_xiangLian; }
    virtual void setXiangLian(int value) { m_xiangLian = value; }
    [[nodiscard]] virtual int getLianYiQun() const { return m_lianYiQun; }
    virtual void setLianYiQun(int value) { m_lianYiQun = value; }
    [[nodiscard]] virtual int getTouFa() const { return m_touFa; }
    virtual void setTouFa(int value) { m_touFa = value; }
    [[nodiscard]] virtual int getShouChi() const { return m_shouChi; }
    virtual void setShouChi(int value) { m_shouChi = value; }
    [[nodiscard]] virtual int getWaZi() const { return m_waZi; }
    virtual void setWaZi(int value) { m_waZi = value; }
    [[nodiscard]] virtual int getManShangYi() const { return m_manShangYi; }
    virtual void setManShangYi(int value) { m_manShangYi = value; }
    [[nodiscard]] virtual int getManXiaYi() const { return m_manXiaYi; }
    virtual void setManXiaYi(int value) { m_manXiaYi = value; }
    [[nodiscard]] virtual int getManXieZi() const { return m_manXieZi; }
    virtual void setManXieZi(int value) { m_manXieZi = value; }
    [[nodiscard]] virtual int getManJinXiaYi() const { return m_manJinXiaYi; }
    virtual void setManJinXiaYi(int value) { m_manJinXiaYi = value; }
    [[nodiscard]] virtual int getManChangXieZi() const { return m_manChangXieZi; }
    virtual void setManChangXieZi(int value) { m_manChangXieZi = value; }
    [[nodiscard]] virtual int getManTouFa() const { return m_manTouFa; }
    virtual void setManTouFa(int value) { m_manTouFa = value; }
    [[nodiscard]] virtual int getManShouChi() const { return m_manShouChi; }
    virtual void setManShouChi(int value) { m_manShouChi = value; }
    [[nodiscard]] virtual int getManTouShi() const { return m_manTouShi; }
    virtual void setManTouShi(int value) { m_manTouShi = value; }
    [[nodiscard]] virtual int getGirlNum() const { return m_girlNum; }
    virtual void setGirlNum(int value) { m_girlNum = value; }
    [[nodiscard]] virtual int getManNum() const { return m_manNum; }
    virtual void setManNum(int value) { m_manNum = value; }
    // The setter replaces the total instead of adding to it: to add 5 to 20, a caller passes
    // getCoinNum() + 5, which is 25. A negative result would be stored as well, so any lower limit
    // is up to the caller.
    [[nodiscard]] virtual int getCoinNum() const { return m_coinNum; }
    virtual void setCoinNum(int value) { m_coinNum = value; }
    // The one retained reference to the made-up face picture; setting retains the new one and releases
    // the previous one.
    [[nodiscard]] virtual fw::RenderTexture* getSaveFace() const;
    // Passing null drops the held picture. A pointer obtained from the getter is not retained for
    // its caller, so code that needs the old picture after a change must hold its own reference.
    virtual void setSaveFace(fw::RenderTexture* value);
    // The three banner flags do not follow one another: setting the close flag leaves the visible
    // flag as it was, so a caller changing state must set each one it means to change.
    [[nodiscard]] virtual bool getBannerVisible() const { return m_bannerVisible; }
    virtual void setBannerVisible(bool value) { m_bannerVisible = value; }
    [[nodiscard]] virtual bool getBannerSuccess() const { return m_bannerSuccess; }
    virtual void setBannerSuccess(bool value) { m_bannerSuccess = value; }
    [[nodiscard]] virtual bool getBannerClose() const { return m_bannerClose; }
    virtual void setBannerClose(bool value) { m_bannerClose = value; }
    // Once true, this and the next two flags stay true until a caller clears them or the whole
    // object is destroyed.
    [[nodiscard]] virtual bool getIsDressUpAdShown() const { return m_isDressUpAdShown; }
    virtual void setIsDressUpAdShown(bool value) { m_isDressUpAdShown = value; }
    [[nodiscard]] virtual bool getIsMakeUpAdShown() const { return m_isMakeUpAdShown; }
    virtual void setIsMakeUpAdShown(bool value) { m_isMakeUpAdShown = value; }
    [[nodiscard]] virtual bool getIsPrinceAdShown() const { return m_isPrinceAdShown; }
    virtual void setIsPrinceAdShown(bool value) { m_isPrinceAdShown = value; }
    // A plain stored number; neither accessor advances it.
    [[nodiscard]] virtual int getRewardVideoStepNum() const { return m_rewardVideoStepNum; }
    virtual void setRewardVideoStepNum(int value) { m_rewardVideoStepNum = value; }
    // Not owned.
    [[nodiscard]] virtual fw::Node* getOpenLock() const { return m_openLock; }
    // The node is not retained, so storing it here does not keep it alive. Set null or another
    // node before the stored one is freed, or the getter returns a dangling pointer.
    virtual void setOpenLock(fw::Node* value) { m_openLock = value; }
    // Reading does not clear the flag. Code that acts on a success once has to set it back to
    // false itself, or the next reader sees the same success again.
    [[nodiscard]] virtual bool getRewardVideoSuccess() const { return m_rewardVideoSuccess; }
    virtual void setRewardVideoSuccess(bool value) { m_rewardVideoSuccess = value; }

private:
    // Private, so getInstance is the one way to obtain an object.
    ZelkData();

    // The constructor is defaulted, so these initialisers are the complete starting state; a new
    // field without one would start indeterminate if it is a plain number, flag or pointer.
    bool m_isAppQuest = false;
    bool m_firstHome = false;
    // Starts at 2, whereas the other three of this numbered group start at 1.
    int m_meiMao1 = 2;
    int m_meiMao2 = 1;
    int m_meiMao3 = 1;
    int m_meiMao4 = 1;
    // Starts at 12, so code cannot assume that a fresh run has 1 here.
    int m_yanJing = 12;
    int m_yanYing = 1;
    int m_yanXian = 1;
    int m_jieMao1 = 1;
    int m_jieMao2 = 1;
    int m_jieMao3 = 1;
    int m_jieMao4 = 1;
    int m_saiHong = 1;
    int m_kouHong = 1;
    int m_xieZi = 1;
    // Starts at 0 like the two below it, so readers must accept 0 as well as the 1 that other
    // fields start with.
    int m_touShi = 0;
    int m_erHuan = 0;
    int m_xiangLian = 0;
    int m_lianYiQun = 1;
    int m_touFa = 1;
    int m_shouChi = 0;
    int m_waZi = 0;
    int m_manShangYi = 1;
    int m_manXiaYi = 1;
    int m_manXieZi = 1;
    // This field and the next start at 0 while the three above start at 1. Setting one of them
    // does not reset another.
    int m_manJinXiaYi = 0;
    int m_manChangXieZi = 0;
    int m_manTouFa = 1;
    int m_manShouChi = 0;
    int m_manTouShi = 0;
    // Both selection numbers start at 1, so they can be read before any choice is made.
    int m_girlNum = 1;
    int m_manNum = 1;
    int m_coinNum = 0;
    // Empty until the first set, so the getter can return null and callers have to check.
    fw::RefPtr<fw::RenderTexture> m_saveFace;
    bool m_bannerVisible = false;
    bool m_bannerSuccess = false;
    bool m_bannerClose = false;
    bool m_isDressUpAdShown = false;
    bool m_isMakeUpAdShown = false;
    bool m_isPrinceAdShown = false;
    int m_rewardVideoStepNum = 0;
    fw::Node* m_openLock = nullptr;
    bool m_rewardVideoSuccess = false;
};
