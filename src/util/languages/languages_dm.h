#pragma once

#include "platform/data/data_set.h"

#include <QCoreApplication>

namespace quenley {

/// The languages that a client, an employee or the organisation can be given, in the order of their names.
class TVelLanguagesDM
{
    Q_DECLARE_TR_FUNCTIONS(TVelLanguagesDM)

public:
    TVelLanguagesDM();

    /// LANG_CODE and LANG_NAME.
    DataSet Languages;
};

} // namespace quenley
