#pragma once

#include <QCoreApplication>
#include <QWidget>

namespace quenley {

/// The product's picture beside the logon, cropped to whatever height the dialog has.
class TSplashPicture : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TSplashPicture)

public:
    /// Raises an error when the program lacks the picture.
    TSplashPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray FImage;
};

} // namespace quenley
