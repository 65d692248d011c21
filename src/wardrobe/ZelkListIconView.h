#pragma once

#include "frame/ZelkBaseView.h"
#include "locks/LockableIcon.h"

#include <string>

// One item of an item list: its picture (child "icon"), its category and number, its list, its picture file,
// its lock-table name and its lock flag.
class ZelkListIconView : public ZelkBaseView, public LockableIcon {
public:
    static ZelkListIconView* create();

    // The action of a tap or a drop; nothing here.
    virtual void onClick();
    [[nodiscard]] int getIconNum() const override;
    virtual void setIconNum(int value);
    [[nodiscard]] virtual int getIconStyle() const;
    virtual void setIconStyle(int value);
    // Not owned.
    [[nodiscard]] virtual fw::Node* getListView() const;
    virtual void setListView(fw::Node* value);
    [[nodiscard]] virtual std::string getFileName() const;
    virtual void setFileName(const std::string& value);
    [[nodiscard]] std::string getIconName() const override;
    virtual void setIconName(const std::string& value);
    [[nodiscard]] virtual bool getIsLock() const;
    void setIsLock(bool value) override;
    [[nodiscard]] fw::Node* getLockNode() override { return this; }

    // Shows the picture `path` and applies the lock; the icon name and number must be set before.
    void addFile(const std::string& path);
    // Grey tint of the picture when selected, none otherwise.
    void onClickEffect(bool selected);

protected:
    int m_iconNum = 0;
    int m_iconStyle = 0;
    fw::Node* m_listView = nullptr;
    std::string m_fileName;
    std::string m_iconName;
    bool m_isLock = false;
};
