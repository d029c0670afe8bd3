/*
 * Checks how a context builds, shares, starts and ends the objects bound to it. Small services
 * write a line to a journal when they are made, initialized or disposed, so a test can compare the
 * exact order of events as a list of strings. The wheel depends on the session, and the session on
 * the network and the profile. Tests clear the journal between phases, and those about disposal
 * close the context's scope before they compare.
 */
#include "engine/di/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace cardroom::engine;

namespace {

std::vector<std::string>* g_journal = nullptr;

// While no fixture is set up there is no journal, and the line is dropped.
void Note(const std::string& line) {
    if (g_journal) {
        g_journal->push_back(line);
    }
}

struct INetworkService {
    virtual ~INetworkService() = default;
    virtual std::string Host() const = 0;
};

struct NetworkService : INetworkService, IInitializable, IDisposable {
    NetworkService() { Note("make network"); }
    std::string Host() const override { return "127.0.0.1"; }
    void Initialize() override { Note("initialize network"); }
    void Dispose() override { Note("dispose network"); }
};

struct IProfileModel {
    virtual ~IProfileModel() = default;
};

struct ProfileModel : IProfileModel, IDisposable {
    ProfileModel() { Note("make profile"); }
    void Dispose() override { Note("dispose profile"); }
};

struct SessionService : IInitializable, IDisposable {
    // The macro repeats the constructor's parameter types in order. One dependency is taken by
    // reference and the other as a shared pointer, so both forms get resolved.
    CARDROOM_INJECT(INetworkService&, std::shared_ptr<IProfileModel>);
    SessionService(INetworkService& network, std::shared_ptr<IProfileModel> profile)
        : network(network), profile(std::move(profile)) {
        Note("make session");
    }
    void Initialize() override { Note("initialize session"); }
    void Dispose() override { Note("dispose session"); }
    INetworkService& network;
    std::shared_ptr<IProfileModel> profile;
};

// Neither initializable nor disposable, so being made is the one event it can write.
struct LobbyModel {
    LobbyModel() { Note("make lobby model"); }
};

struct WheelService : IInitializable, IDisposable {
    CARDROOM_INJECT(SessionService&, LobbyModel&);
    WheelService(SessionService& session, LobbyModel&) : session(session) { Note("make wheel"); }
    void Initialize() override { Note("initialize wheel"); }
    void Dispose() override { Note("dispose wheel"); }
    SessionService& session;
};

// No test binds this class. It is built through Create, and the Context& it asks for is the
// context that builds it.
struct StoreController {
    CARDROOM_INJECT(SessionService&, Context&);
    StoreController(SessionService& session, Context& context) : session(session), context(context) {}
    SessionService& session;
    Context& context;
};

struct Needy {
    CARDROOM_INJECT(IProfileModel&);
    explicit Needy(IProfileModel&) {}
};

// CycleA names CycleB before that class is defined, which a reference allows once the name is
// declared.
struct CycleB;
struct CycleA {
    CARDROOM_INJECT(CycleB&);
    explicit CycleA(CycleB&) {}
};
struct CycleB {
    CARDROOM_INJECT(CycleA&);
    explicit CycleB(CycleA&) {}
};

class Container : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    // gtest calls this after the test body has returned, so contexts local to the body still write
    // their dispose lines while the journal is attached.
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal;
};

} // namespace

TEST_F(Container, InitializesInBindingOrderAfterWiringAndDisposesInReverse) {
    {
        Context application("Application");
        // The profile is bound first yet made second: the session is the first non-lazy binding,
        // and its dependencies are made on the way, network then profile. All three exist before
        // the first Initialize. Initialization follows the bindings, session then network, and
        // disposal reverses them: network, session, profile.
        application.Bind<ProfileModel>().As<IProfileModel>();
        application.Bind<SessionService>().NonLazy();
        application.Bind<NetworkService>().As<INetworkService>().NonLazy();
        EXPECT_TRUE(journal.empty()); // nothing is made while binding
        application.Start();
        EXPECT_EQ(journal, (std::vector<std::string>{"make network", "make profile", "make session",
                                                     "initialize session", "initialize network"}));
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"dispose network", "dispose session", "dispose profile"}));
}

TEST_F(Container, SceneContextResolvesThroughItsParentAndEndsAlone) {
    Context application("Application");
    application.Bind<NetworkService>().As<INetworkService>();
    application.Bind<ProfileModel>().As<IProfileModel>();
    application.Bind<SessionService>();
    application.Start();
    // Drops what the application wrote at its start. The list expected below has no line for the
    // session, network or profile, so they must exist before the lobby starts, even though none
    // was bound as non-lazy.
    journal.clear();
    {
        Context lobby("Lobby", &application);
        lobby.Bind<LobbyModel>();
        lobby.Bind<WheelService>().NonLazy();
        lobby.Start();
        EXPECT_EQ(&lobby.Resolve<WheelService>().session, &application.Resolve<SessionService>());
        EXPECT_EQ(&lobby.Resolve<SessionService>().network, &application.Resolve<INetworkService>());
        EXPECT_EQ(journal, (std::vector<std::string>{"make lobby model", "make wheel", "initialize wheel"}));
        journal.clear();
    }
    // The lobby disposes only what it made itself. Its model has nothing to dispose, and the
    // parent's services go on working.
    EXPECT_EQ(journal, std::vector<std::string>{"dispose wheel"});
    EXPECT_EQ(application.Resolve<INetworkService>().Host(), "127.0.0.1");
}

TEST_F(Container, SingleInstanceUnderItsClassAndInterfacesMadeOnFirstUse) {
    Context context("Application");
    context.Bind<ProfileModel>().As<IProfileModel>();
    context.Start();
    EXPECT_TRUE(journal.empty());
    auto& byInterface = context.Resolve<IProfileModel>();
    auto& byClass = context.Resolve<ProfileModel>();
    // The upcast gives both addresses the interface type before they are compared.
    EXPECT_EQ(&byInterface, static_cast<IProfileModel*>(&byClass));
    EXPECT_EQ(journal, std::vector<std::string>{"make profile"});
}

TEST_F(Container, BindsFromAnInstanceOrAFactory) {
    // Declared before the context so that it outlives it. Its "make" line is cleared because the
    // container did not write it, but the context still initializes the instance at its start.
    NetworkService network;
    journal.clear();
    Context context("Application");
    context.Bind<NetworkService>().As<INetworkService>().FromInstance(network);
    int factoryCalls = 0;
    context.Bind<ProfileModel>().As<IProfileModel>().FromFactory([&](Context&) {
        ++factoryCalls;
        return std::make_shared<ProfileModel>();
    });
    context.Start();
    EXPECT_EQ(&context.Resolve<INetworkService>(), &network);
    context.Resolve<IProfileModel>();
    context.Resolve<ProfileModel>();
    // Asking by interface and then by class runs the factory once: its result is kept for both.
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"initialize network", "make profile"}));
}

TEST_F(Container, CreateReturnsTheBindingOrBuildsANewInstanceWithItsDependencies) {
    Context context("Gameplay");
    context.Bind<NetworkService>().As<INetworkService>();
    context.Bind<ProfileModel>().As<IProfileModel>();
    context.Bind<SessionService>();
    context.Start();
    auto bound = context.Create<SessionService>();
    EXPECT_EQ(bound.get(), &context.Resolve<SessionService>());
    // This class is unbound, so each call builds a separate object, while the session inside is
    // the shared one.
    auto first = context.Create<StoreController>();
    auto second = context.Create<StoreController>();
    EXPECT_NE(first, second);
    EXPECT_EQ(&first->session, bound.get());
    EXPECT_EQ(&first->context, &context);
}

TEST_F(Container, MissingBindingFailsWithAMessageThatNamesTheType) {
    Context application("Application");
    Context scene("Lobby", &application);
    scene.Bind<Needy>();
    try {
        scene.Resolve<Needy>();
        FAIL() << "expected a missing binding";
    } catch (const ContainerError& error) {
        // Neither context was started, so the error comes from resolving and not from Start. The
        // text names the scene before its parent and spells the types with their namespace, so
        // moving the types changes what is expected here.
        EXPECT_STREQ(error.what(),
                     "No binding for (anonymous namespace)::IProfileModel in context 'Lobby' or "
                     "'Application' (needed by (anonymous namespace)::Needy): bind it with "
                     "Bind<(anonymous namespace)::IProfileModel>() before the context starts.");
    }
    EXPECT_EQ(scene.TryResolve<IProfileModel>(), nullptr);
}

TEST_F(Container, CyclesAndDoubleBindingsAreContractViolations) {
    Context context("Application");
    context.Bind<CycleA>();
    context.Bind<CycleB>();
    // The refused second binding throws at once and leaves the first in place. The cycle passes
    // binding and is found only on resolving: CycleA needs CycleB, which needs CycleA again.
    EXPECT_THROW(context.Bind<CycleA>(), ContainerError);
    try {
        context.Resolve<CycleA>();
        FAIL() << "expected a cycle";
    } catch (const ContainerError& error) {
        EXPECT_NE(std::string(error.what()).find("CycleA -> (anonymous namespace)::CycleB -> "),
                  std::string::npos)
            << error.what();
    }
}
