#pragma once

#include "methodology/model/tree/step_item.h"
#include "methodology/xml/questionnaire.h"
#include "platform/xml/xml.h"

#include <optional>

namespace quenley {

/// A questionnaire item of a methodology, or of an engagement's copy of one: a tree of questions, kept as one
/// "Questions" document, and the border value with which an engagement's total score is compared.
class TAuditStructQuestionnaire : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructQuestionnaire)

public:
    explicit TAuditStructQuestionnaire(const TStepItemPlace& place);

    /// The questions, read on first use: the stored ones, or none for an item that has none. Edits change them in
    /// place and are stored by Save.
    TXMLBRMPQuestionsType Questions();
    bool DataLoaded() const { return FQuestions.has_value(); }
    /// Whether the row holds questions.
    bool HasData() const { return FHasData; }
    int BorderValue() const { return FBorderValue; }
    void SetBorderValue(int value) { Change(FBorderValue, value); }

    /// Reads the stored questions anew, dropping what was loaded; an item that has none stored has none loaded after.
    void LoadData();
    /// For a caller that works on the questions without the editor: reads the stored ones when none are loaded and
    /// `loadOnUnchanged` asks for it. Loaded questions, edited or not, are kept.
    void PrepareData(bool loadOnUnchanged);
    /// Writes the loaded questions alone, into the row that the item has; an item without one gets none.
    void SaveData();

    /// Writes the questions as a workbook of the sheet "Questionnaire", in the Excel 97-2003 format, and opens it.
    void SaveToXLS(const QString& fileName);
    /// Appends the questions of the sheet to those there are. A workbook without the sheet, or a row whose score or
    /// weight is no number, is an error and changes nothing. A question whose ID another already has gets a new one.
    void LoadFromXLS(const QString& fileName);

    bool Edit() override;

protected:
    void LoadDetails() override;
    void UnloadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;

private:
    /// The stored questions, or none; `text` takes the column as it was read.
    std::optional<xml::Document> StoredQuestions(Value* text = nullptr) const;
    void TakeQuestions(const xml::Element& questions);

    /// Marks the loaded questions and the border value as those the row holds, as of this read or write.
    void RememberStored(std::optional<QString> questions);

    bool FHasData = false;
    int FBorderValue = 0;
    std::optional<xml::Document> FQuestions;
    // What the row held when it was read or last written, so that a save writes only what this editor changed and
    // keeps what a colleague stored meanwhile in the other column. No read questions: they are written whole.
    bool FRowRead = false;
    int FReadBorderValue = 0;
    std::optional<QString> FReadQuestions;
    // The questions column itself as this editor read or wrote it, where it knows it: the questions are one document,
    // so a save of them over a tree that a colleague stored meanwhile is refused rather than taking his tree away.
    std::optional<Value> FStoredText;
};

/// Adds a question at the end of the list under `parent`: the "Questions" element or a question. It has a new ID.
TXMLBRMPQuestionType AddQuestion(const xml::Element& parent);
/// The list that holds a question's sub-questions, or the top-level questions; null for a question without any.
xml::Element QuestionList(const xml::Element& node);

} // namespace quenley
