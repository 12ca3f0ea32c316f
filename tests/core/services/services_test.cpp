/*
 * The tests cover the service registry, the start steps and the script objects. Registrations are
 * made through shared functions, while a TServiceRegistry holds the instances it has made. The
 * order in which services finish construction decides the order of their release, so a service may
 * still use what it asked for in its own constructor.
 */
#include "core/services/vel.h"
#include "platform/system/error.h"
#include "support/error_text.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

TEST(ServiceRegistry, MakesAServiceOnceAndReleasesTheYoungestFirst)
{
    // Local classes cannot use the automatic variables of the function around them, so the log and
    // the registry pointer are static.
    static QStringList log;
    static TServiceRegistry* registry;
    struct TOld
    {
        ~TOld() { log << "old"; }
    };
    struct TYoung
    {
        // Asking for TOld here completes it before TYoung, although the test asks for TYoung
        // first. TOld is therefore the older one and is released last.
        TOld& Needed = registry->Get<TOld>();
        ~TYoung() { log << "young"; }
    };
    TServiceRegistry services;
    registry = &services;
    EXPECT_THROW(services.Get<TOld>(), Error);

    RegisterService<TOld, TOld>();
    RegisterService<TYoung, TYoung>();
    const TYoung& young = services.Get<TYoung>();
    EXPECT_EQ(&young.Needed, &services.Get<TOld>());

    services.Release();
    EXPECT_EQ(log, QStringList({"young", "old"}));
}

// While the program stops, a service that is asked for, whether released already or never made, is refused with an
// error and none is made anew.
TEST(ServiceRegistry, WhileReleasingRefusesWhatItHasReleasedOrNeverMade)
{
    static QStringList log;
    static TServiceRegistry* registry;
    struct TNever
    {
        TNever() { log << "made"; }
    };
    // The two classes ask for each other, so one has to be declared ahead.
    struct TSecond;
    struct TFirst
    {
        ~TFirst()
        {
            log << QString::fromStdString(test::errorOf([] { registry->Get<TSecond>(); }));
        }
    };
    struct TSecond
    {
        TFirst& Needed = registry->Get<TFirst>();
        ~TSecond()
        {
            log << QString::fromStdString(test::errorOf([] { registry->Get<TNever>(); }));
            // The first is not released yet.
            log << (&registry->Get<TFirst>() == &Needed ? "first kept" : "first lost");
        }
    };
    TServiceRegistry services;
    registry = &services;
    RegisterService<TNever, TNever>();
    RegisterService<TFirst, TFirst>();
    RegisterService<TSecond, TSecond>();
    services.Get<TSecond>();
    services.Release();
    // The first refusal comes from TSecond asking for TNever, the last from TFirst asking for the
    // released TSecond. The text "made" is absent, so TNever was not constructed.
    EXPECT_EQ(log, QStringList({"This function is not available.", "first kept", "This function is not available."}));
}

TEST(StartSteps, RunInOrderUntilOneRefuses)
{
    // The steps stay registered for the rest of the process, so they refuse only once.
    static QString ran;
    TVel::AddInitializedEvent([] { return !ran.append('a').isEmpty(); });
    // On the first run there is one b, so the step refuses and c is not reached. The next run adds
    // a second b and the step passes.
    TVel::AddInitializedEvent([] { return ran.append('b').count('b') > 1; });
    TVel::AddInitializedEvent([] { return !ran.append('c').isEmpty(); });
    // Order 0 puts this step before the three registered earlier without an order, hence 0ab.
    TVel::AddInitializedEvent([] { return !ran.append('0').isEmpty(); }, 0);

    EXPECT_FALSE(TVel::DoInitilized());
    EXPECT_EQ(ran, "0ab");
    EXPECT_TRUE(TVel::DoInitilized());
    EXPECT_THROW(TVel::AddInitializedEvent({}, 99), Error);
}

TEST(ScriptObjects, ResolveByExactNameWithDefaultsForCaptionAndGroup)
{
    IScriptObject engagement;
    const auto invokerIfAsked = [](IScriptObject* invoker, const QVariant& params) {
        // The invoker is a local of the test, so the returned pointer must not delete it.
        return params.toBool() ? Borrowed(invoker) : nullptr;
    };
    ScriptObjects().RegisterObject("Audit.Customer", {.Proc = {}, .Caption = "Replaced"});
    // A second registration replaces the whole entry. The earlier caption goes with it, and the
    // name serves as the caption.
    ScriptObjects().RegisterObject("Audit.Customer", {.Proc = invokerIfAsked});
    ScriptObjects().RegisterObject("Plain", {.Proc = invokerIfAsked});

    TVelScripts scripts;
    EXPECT_EQ(scripts.GetInterface(&engagement, "Audit.Customer", true).get(), &engagement);
    // An invalid QVariant converts to false, so the procedure returns null.
    EXPECT_FALSE(scripts.GetInterface(&engagement, "Audit.Customer", {}));
    EXPECT_FALSE(scripts.GetInterface(&engagement, "audit.customer", true));
    EXPECT_EQ(ScriptObjects().Items().at("Audit.Customer").Caption, "Audit.Customer");
    // The group is the part of the name before the dot; a name without one gives an empty group.
    EXPECT_EQ(ScriptObjects().Items().at("Audit.Customer").Group, "Audit");
    EXPECT_EQ(ScriptObjects().Items().at("Plain").Group, "");
}

} // namespace
} // namespace quenley
