#pragma once

// The stored codes of tasks and their activities; the ordinal is the value in the database.

namespace quenley {

enum TTaskStatus : int { tsPlanned, tsOpen, tsInProgress, tsComplete, tsWaiting, tsDeferred, tsCancelled };

enum TTaskPriority : int { tpNone, tpLow, tpNormal, tpHigh, tpUrgent };

enum TTaskType : int { ttTask, ttIssue, ttRequest };

/// Whether an editor makes a task or changes one.
enum TTaskEditType : int { tetNew, tetEdit };

enum TTaskActivityStage : int { tasActive, tasCompleted };

/// A public task is seen and changed by everybody who works with tasks, a private one only by those whose own it is.
enum TTaskVisibility : int { tvDefault, tvPublic, tvPrivate };

/// How a task of a workflow follows its parent or the task before it.
enum TTaskLinkRelation : int { tlrFinishToStart, tlrStartToStart, tlrFinishToFinish, tlrStartToFinish };

/// What a task may be linked to; its code is the stored OBJECT_TYPE.
enum TTaskLinkObjectType : int {
    tloWorkflow,
    tloEvent,
    tloProduct,
    tloQuote,
    tloResource,
    tloTimesheet,
    tloEngagement,
    tloEngagementSection,
    tloEngagementItem,
};

/// How the activity that completes a task ended it.
enum TTaskFinalResolution : int { tfrAborted, tfrCompleted, tfrWillContactUs, tfrRejected, tfrDoesNotExist, tfrOther };

enum TTaskPhoneCallStatus : int { tpcsUpcoming, tpcsBusy, tpcsWrongNumber, tpcsDoesNotExist, tpcsRejected, tpcsPlaced };

enum TTaskMeetingStatus : int { tmsUpcoming, tmsDeferred, tmsCancelled, tmsHeld };

enum TTaskPhoneCallResult : int { tpcrPending, tpcrBusy, tpcrRejected, tpcrNotEnoughInformation, tpcrSuccess };

/// Which of a product's characteristics a workflow task asks for.
enum TTaskCharacteristicsFilter : int { tcfProducts, tcfOptions, tcfAll };

} // namespace quenley
