#pragma once

#include "services/map/map_frame.h"

#include <QDialog>

namespace quenley {

/// The modal "Map" window: the frame with OK and Cancel.
class TCoreMapForm : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TCoreMapForm)

public:
    TCoreMapForm(const TCoreMapSettings& settings, const TMapServices& services, QWidget* parent = nullptr);
    TCoreMapFrame& MapFrame() { return *FFrame; }

private:
    TCoreMapFrame* FFrame;
};

/// "Search address": country, postal code, city and address line.
class TVelMapFormSearchAddress : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TVelMapFormSearchAddress)

public:
    explicit TVelMapFormSearchAddress(const TMapAddress& address, QWidget* parent = nullptr);
    TMapAddress Address() const;

private:
    class QLineEdit* FCountry;
    class QLineEdit* FPostalCode;
    class QLineEdit* FCity;
    class QLineEdit* FAddressLine;
    TMapAddress FAddress;
};

} // namespace quenley
