#pragma once

#include "services/reports/report_template.h"

namespace quenley {

/// The report template of everything an engagement prints. A report sent by e-mail is proposed to the client of the
/// engagement that is current when the template is made, which need not be the one the report is about.
class TAuditDataReportTemplate : public TReportTemplate
{
public:
    TAuditDataReportTemplate(const QString& ACategory, const QString& AType);
};

} // namespace quenley
