// One-line text editing in dialogs.
#pragma once
#include "tui/view.hpp"

// One line of text editing: Left, Right, Home, End, Del, Backspace, Ins
// (overwrite), typed characters up to maxLen; the whole text is selected
// when the line takes the focus, so the first typed key replaces it.
class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen);
    ~TInputLine() override;

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    uint16_t dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    void selectAll(bool enable);

    char* data;  // maxLen + 1 bytes, NUL-terminated
    int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

private:
    void deleteSelection();
    void adjustFirst();
};
