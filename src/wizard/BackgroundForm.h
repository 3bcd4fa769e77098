#pragma once
// TfrmBackground: the window that covers the desktop's work area with the package's background
// picture, unscaled from the top-left corner, and stays behind the wizard until the end.

#include "platform/gui/Form.h"
#include "platform/gui/JpegPicture.h"

class TInstallWizard;

class TfrmBackground : public TForm {
public:
    // Takes the work area and loads the picture of setting "背景图片" when that file exists.
    // A file that is not a readable JPEG picture raises EFormatError: that ends the program.
    explicit TfrmBackground(TInstallWizard &engine);

    const TJpegPicture &Picture() const { return BackgroundPicture; }

protected:
    void PaintWindow(TCanvas &canvas) override;

private:
    TJpegPicture BackgroundPicture;
};
