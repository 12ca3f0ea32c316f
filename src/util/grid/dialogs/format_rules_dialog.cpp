#include "util/grid/dialogs/format_rules_dialog.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/grid_model.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quenley {

TGridFormatRulesDialog::TGridFormatRulesDialog(DataGrid& grid)
    : QDialog(grid.window()), FGrid(grid), FRules(grid.model().formatRules())
{
    setObjectName("GridFormatRulesDialog");
    setWindowTitle(tr("Conditional formatting"));
    setWindowIcon(icon("format-brush"));

    lbRules = new QListWidget;
    lbRules->setObjectName("lbRules");
    cbColumn = new QComboBox;
    cbColumn->setObjectName("cbColumn");
    for (const GridColumn* column : grid.columns().all())
        cbColumn->addItem(column->caption(), column->name());
    edCondition = new QLineEdit;
    edCondition->setObjectName("edCondition");
    edCondition->setPlaceholderText(tr("As in the filter row: > 1000, like A%, null"));
    chWholeRecord = new QCheckBox(tr("&Whole record"));
    chBold = new QCheckBox(tr("&Bold"));
    chItalic = new QCheckBox(tr("&Italic"));
    btBackground = new QPushButton(tr("Bac&kground..."));
    btColor = new QPushButton(tr("&Text colour..."));

    auto* add = new QPushButton(icon("add"), tr("&Add"));
    add->setObjectName("btAdd");
    auto* remove = new QPushButton(icon("delete"), tr("&Remove"));
    remove->setObjectName("btRemove");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto* form = new QFormLayout;
    form->addRow(tr("&Column"), cbColumn);
    form->addRow(tr("C&ondition"), edCondition);
    form->addRow(QString(), chWholeRecord);
    form->addRow(QString(), chBold);
    form->addRow(QString(), chItalic);
    auto* colors = new QHBoxLayout;
    colors->addWidget(btBackground);
    colors->addWidget(btColor);
    form->addRow(tr("Look"), colors);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listButtons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(lbRules);
    left->addLayout(listButtons);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(form, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);

    for (const GridFormatRule& rule : FRules)
        lbRules->addItem(Summary(rule));
    connect(lbRules, &QListWidget::currentRowChanged, this, [this](int row) {
        StoreRule();
        ShowRule(row);
    });
    for (QWidget* editor : std::initializer_list<QWidget*>{cbColumn, edCondition, chWholeRecord, chBold, chItalic})
        editor->setEnabled(false);
    connect(cbColumn, &QComboBox::currentIndexChanged, this, [this] { StoreRule(); });
    connect(edCondition, &QLineEdit::textEdited, this, [this] { StoreRule(); });
    for (QCheckBox* check : {chWholeRecord, chBold, chItalic})
        connect(check, &QCheckBox::toggled, this, [this] { StoreRule(); });
    connect(btBackground, &QPushButton::clicked, this, [this] { ChooseColor(&GridFormatRule::background); });
    connect(btColor, &QPushButton::clicked, this, [this] { ChooseColor(&GridFormatRule::color); });
    connect(add, &QPushButton::clicked, this, [this] {
        AddRule({cbColumn->count() ? cbColumn->itemData(0).toString() : QString(), {}, false, QColor(255, 235, 156)});
        edCondition->setFocus();
    });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveRule(lbRules->currentRow()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(720, 380);
    if (!FRules.empty())
        lbRules->setCurrentRow(0);
}

QString TGridFormatRulesDialog::Summary(const GridFormatRule& rule) const
{
    const GridColumn* column = FGrid.columns().find(rule.column);
    return QString("%1 %2").arg(column ? column->caption() : rule.column, rule.condition);
}

void TGridFormatRulesDialog::AddRule(const GridFormatRule& rule)
{
    StoreRule();
    FRules.push_back(rule);
    lbRules->addItem(Summary(rule));
    lbRules->setCurrentRow(lbRules->count() - 1);
}

void TGridFormatRulesDialog::RemoveRule(int index)
{
    if (index < 0 || index >= std::ssize(FRules))
        return;
    FCurrent = -1;
    FRules.erase(FRules.begin() + index);
    delete lbRules->takeItem(index);
    ShowRule(lbRules->currentRow());
}

void TGridFormatRulesDialog::ShowRule(int index)
{
    FCurrent = -1; // while the editors are filled
    const bool shown = index >= 0 && index < std::ssize(FRules);
    for (QWidget* editor :
         std::initializer_list<QWidget*>{cbColumn, edCondition, chWholeRecord, chBold, chItalic, btBackground, btColor})
        editor->setEnabled(shown);
    if (!shown)
        return;
    const GridFormatRule& rule = FRules[index];
    cbColumn->setCurrentIndex(cbColumn->findData(rule.column));
    edCondition->setText(rule.condition);
    chWholeRecord->setChecked(rule.wholeRecord);
    chBold->setChecked(rule.bold);
    chItalic->setChecked(rule.italic);
    btBackground->setIcon(rule.background.isValid() ? colorSwatch(rule.background) : QIcon());
    btColor->setIcon(rule.color.isValid() ? colorSwatch(rule.color) : QIcon());
    FCurrent = index;
}

void TGridFormatRulesDialog::StoreRule()
{
    if (FCurrent < 0 || FCurrent >= std::ssize(FRules))
        return;
    GridFormatRule& rule = FRules[FCurrent];
    rule.column = cbColumn->currentData().toString();
    rule.condition = edCondition->text().trimmed();
    rule.wholeRecord = chWholeRecord->isChecked();
    rule.bold = chBold->isChecked();
    rule.italic = chItalic->isChecked();
    lbRules->item(FCurrent)->setText(Summary(rule));
}

void TGridFormatRulesDialog::ChooseColor(QColor GridFormatRule::*member)
{
    if (FCurrent < 0)
        return;
    const QColor chosen = QColorDialog::getColor(FRules[FCurrent].*member, this);
    if (!chosen.isValid())
        return;
    FRules[FCurrent].*member = chosen;
    ShowRule(FCurrent);
}

void TGridFormatRulesDialog::accept()
{
    StoreRule();
    for (const GridFormatRule& rule : FRules) {
        const GridColumn* column = FGrid.columns().find(rule.column);
        try {
            if (!column)
                throw Error(tr("Choose a column for every rule."));
            if (rule.condition.isEmpty())
                throw Error(tr("The rule for %1 has no condition.").arg(column->caption()));
            ColumnFilter(*column, rule.condition);
        } catch (const Error& error) {
            showWarning(error.message());
            return;
        }
    }
    FGrid.model().setFormatRules(FRules);
    QDialog::accept();
}

bool EditFormatRules(DataGrid& grid)
{
    TGridFormatRulesDialog dialog(grid);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quenley
