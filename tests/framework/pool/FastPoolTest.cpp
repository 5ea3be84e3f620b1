/*
 * Checks how pooled copies are preloaded, handed out, notified, returned and cleared, and what is
 * logged for wrong input. Spawn and DeSpawn look up a template's pool through FastPoolManager,
 * making it when needed, and the pool's own FastInstantiate and FastDestroy take a copy from the
 * cache or put it back. The cache works as a stack, so the copy returned last comes out first. The
 * `built` list holds the zombie copies in the order they were made, which lets a test name the
 * exact copy it expects, so the order of calls within a test matters.
 */
#include "framework/pool/FastPool.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/pool/FastPoolExtension.h"
#include "framework/pool/FastPoolManager.h"
#include "framework/pool/PoolTestSupport.h"

namespace rh::pool_test {
namespace {

using FastPoolTest = PoolFixture;

TEST_F(FastPoolTest, FirstSpawnPreloadsInactiveCopiesAndHandsOutTheLastReturned) {
    EXPECT_EQ(ZombiePool(), nullptr);
    // The last argument is the number of copies to preload, used because this first spawn also
    // makes the pool.
    Walker* w = FastPoolExtension::Spawn<Walker>(zombie.get(), {1, 2, 3}, nullptr, 5);
    ASSERT_NE(w, nullptr);
    FastPool* pool = ZombiePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(w->Pool(), pool);

    // The scene copy of the template, then five preloaded copies; the last one preloaded is handed out.
    ASSERT_EQ(built.size(), 6u);
    GameObject* source = built[0];
    EXPECT_EQ(source, pool->SceneSource());
    EXPECT_EQ(source->name(), "Zombie_SceneSource");
    EXPECT_FALSE(source->activeSelf());
    EXPECT_EQ(source->transform().parent(), &managerObject->transform());
    EXPECT_EQ(w->gameObject(), built[5]);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_EQ(w->transform().localPosition(), (Vector3{1, 2, 3}));
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(built[i]->activeSelf()) << i;
    // Five were preloaded and one is out, which leaves four. The scene copy is not counted.
    EXPECT_EQ(pool->CachedCount(), 4);

    // Copies are born inactive and wake only when first handed out; none of them was notified yet.
    EXPECT_EQ(w->awakes, 1);
    // An inactive object has not run its Awake, so zero here proves that the preloaded copy was
    // never active, not even briefly.
    EXPECT_EQ(built[1]->GetComponent<Walker>()->awakes, 0);
    EXPECT_EQ(source->GetComponent<Walker>()->awakes, 0);

    // Returned and taken again: the same copy, woken once, enabled twice.
    w->SelfDespawn();
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(pool->CachedCount(), 5);
    // The returned copy lies on top of the five cached ones, so it is the next to be taken.
    EXPECT_EQ(FastPoolExtension::Spawn<Walker>(zombie.get(), {}, nullptr, 5), w);
    EXPECT_EQ(w->awakes, 1);
    // Awake ran once in the copy's life, but each hand-out activates it again, so enables reaches
    // 2.
    EXPECT_EQ(w->enables, 2);
}

TEST_F(FastPoolTest, AnEmptyPoolBuildsAndActivatesANewCopyWithoutNotifyingIt) {
    FastPool* pool = FastPoolManager::CreatePool(zombie.get(), true, 1, 0);
    pool->NotificationType = PoolItemNotificationType::Interface;
    GameObject* parent = GameObject::Create("Lane");
    parent->transform().SetPosition({10, 0, 0});
    // The one preloaded copy goes out here, so the next call finds the cache empty and has to
    // build `b`.
    GameObject* a = pool->FastInstantiate({1, 0, 0}, {}, &parent->transform());
    GameObject* b = pool->FastInstantiate({2, 0, 0}, {}, &parent->transform());
    EXPECT_EQ(a->GetComponent<Walker>()->taken, 1);
    EXPECT_EQ(b, built.back());
    EXPECT_TRUE(b->activeInHierarchy());
    // Only a copy that comes out of the cache is told that it was taken; `b` was built on the
    // spot, so its count stays at zero.
    EXPECT_EQ(b->GetComponent<Walker>()->taken, 0);
    EXPECT_EQ(b->transform().parent(), &parent->transform());
    // The position given is local to the parent: the lane at x = 10 plus 2 gives 12 in the world.
    EXPECT_EQ(b->transform().position(), (Vector3{12, 0, 0}));
}

TEST_F(FastPoolTest, ASecondReturnIsAnErrorAndChangesNothing) {
    Walker* w = FastPoolExtension::Spawn<Walker>(zombie.get(), {}, nullptr, 2);
    FastPool* pool = w->Pool();
    w->SelfDespawn();
    ASSERT_EQ(pool->CachedCount(), 2);
    LogCapture log;
    w->SelfDespawn();
    EXPECT_EQ(log.Count(LogLevel::Error, "Zombie object is already in pool"), 1);
    EXPECT_EQ(pool->CachedCount(), 2);
    // Still handed out once only.
    GameObject* first = pool->FastInstantiate({}, {});
    GameObject* second = pool->FastInstantiate({}, {});
    // Had the second return been cached too, the same copy would lie in the cache twice and both
    // calls would give it out.
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->CachedCount(), 0);
}

TEST_F(FastPoolTest, AFullPoolDestroysWhatIsReturned) {
    // Nothing is preloaded and the last argument limits the cache to 2, so the third copy returned
    // finds no room. A limit of 0, used in other tests, does not keep copies from being cached.
    FastPool* pool = FastPoolManager::CreatePool(zombie.get(), true, 0, 2);
    GameObject* copies[3];
    for (auto& c : copies)
        c = pool->FastInstantiate({}, {});
    // A Ref turns empty when its object is destroyed, whereas the raw pointer in `copies` could
    // not be tested after that.
    Ref<GameObject> third(copies[2]);
    for (auto* c : copies)
        pool->FastDestroy(c);
    EXPECT_EQ(pool->CachedCount(), 2);
    // Destruction is carried out with the frame, so the reference is checked only after one has
    // passed.
    Frame();
    EXPECT_FALSE(third);
    EXPECT_TRUE(pool->IsCached(copies[0]));
    EXPECT_TRUE(pool->IsCached(copies[1]));
}

TEST_F(FastPoolTest, MissingTemplatesAndObjectsAreReportedAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void()> call;
        LogLevel level;
        const char* text;
    };
    // One real pool with one cached copy stands by, so a faulty call that added a pool or touched
    // the cache would show up in the counts below.
    FastPool* pool = FastPoolManager::CreatePool(zombie.get(), true, 1, 0);
    const Case cases[] = {
        {"GetPool", [] { EXPECT_EQ(FastPoolManager::GetPool(nullptr, 3, true), nullptr); }, LogLevel::Error,
         "Trying to get pool for null object"},
        {"Spawn<T>", [] { EXPECT_EQ(FastPoolExtension::Spawn<Walker>(nullptr, {}), nullptr); }, LogLevel::Error,
         "Trying to get pool for null object"},
        {"CreatePool", [] { EXPECT_EQ(FastPoolManager::CreatePool(nullptr, true, 3, 0), nullptr); }, LogLevel::Error,
         "Creating pool with null object"},
        {"GetPool by id", [] { EXPECT_EQ(FastPoolManager::GetPool(42, nullptr), nullptr); }, LogLevel::Error,
         "Creating pool with null object"},
        {"Init", [] { EXPECT_FALSE(FastPool().Init(nullptr)); }, LogLevel::Error, "Creating pool with null prefab!"},
        {"FastDestroy", [pool] { pool->FastDestroy(nullptr); }, LogLevel::Warning, "Attempt to destroy a null object"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.call();
        // Exactly one message is expected, so a call that passes through several functions must
        // not report the same null twice. Spawn shows the text of GetPool, and GetPool with an
        // unknown id shows that of CreatePool.
        EXPECT_EQ(log.Count(c.level, c.text), 1) << c.name;
        EXPECT_EQ(manager->Pools().size(), 1u) << c.name;
        EXPECT_EQ(pool->CachedCount(), 1) << c.name;
    }
}

TEST_F(FastPoolTest, ACachedCopyDestroyedByHandIsSkippedWithAWarning) {
    // built[0] is the scene copy and built[1] to built[3] are the cached ones, with built[3] on
    // top of the stack.
    FastPool* pool = FastPoolManager::CreatePool(zombie.get(), true, 3, 0);
    // One destroyed and gone, one whose destruction is still pending this frame.
    DestroyImmediate(built[3]);
    Frame();
    Destroy(built[2]);
    LogCapture log;
    // The search goes down the stack: built[3] is gone and built[2] is about to go, so each costs
    // a warning and built[1] is handed out. That leaves the cache empty.
    GameObject* go = pool->FastInstantiate({}, {});
    EXPECT_EQ(go, built[1]);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "The pool with the Zombie prefab contains null entry. Don't destroy cached items manually!"),
              2);
    EXPECT_EQ(pool->CachedCount(), 0);
}

// The child is told only by BroadcastMessage, which goes down the hierarchy; the interface call
// and SendMessage stay on the root object.
TEST_F(FastPoolTest, NotificationsFollowThePoolsNotificationType) {
    struct Case {
        PoolItemNotificationType type;
        int taken, returned, childTaken, childReturned;
    };
    const Case cases[] = {
        {PoolItemNotificationType::None, 0, 0, 0, 0},
        {PoolItemNotificationType::Interface, 1, 1, 0, 0},
        {PoolItemNotificationType::SendMessage, 1, 1, 0, 0},
        {PoolItemNotificationType::BroadcastMessage, 1, 1, 1, 1},
    };
    int id = 100;
    for (const Case& c : cases) {
        // Each case needs an id of its own, as a known id would give back the earlier pool. One
        // copy is preloaded because a copy built on demand is not notified when taken.
        FastPool* pool = FastPoolManager::CreatePool(id++, zombie.get(), true, 1, 0);
        pool->NotificationType = c.type;
        GameObject* go = pool->FastInstantiate({}, {});
        pool->FastDestroy(go);
        // Reading the counters after the return is fine, as the copy is only cached and not
        // destroyed.
        auto* w = go->GetComponent<Walker>();
        auto* child = go->transform().GetChild(0)->gameObject()->GetComponent<ChildItem>();
        EXPECT_EQ(w->taken, c.taken) << static_cast<int>(c.type);
        EXPECT_EQ(w->returned, c.returned) << static_cast<int>(c.type);
        EXPECT_EQ(child->taken, c.childTaken) << static_cast<int>(c.type);
        EXPECT_EQ(child->returned, c.childReturned) << static_cast<int>(c.type);
    }
}

TEST_F(FastPoolTest, ReturnedCopiesStayWhereTheyAreUnlessParentedOnCache) {
    GameObject* lane = GameObject::Create("Lane");
    for (bool parentOnCache : {false, true}) {
        // A new template for each pass has its own id and so its own pool, which keeps the
        // ParentOnCache setting of one pass out of the other.
        auto prefab = std::make_shared<Prefab>("Box", nullptr);
        FastPool* pool = FastPoolManager::CreatePool(prefab.get(), false, 0, 0);
        pool->ParentOnCache = parentOnCache;
        GameObject* go = pool->FastInstantiate({}, {}, &lane->transform());
        go->transform().SetLocalScale({2, 2, 2});
        pool->FastDestroy(go);
        EXPECT_EQ(go->transform().parent(), parentOnCache ? &managerObject->transform() : &lane->transform());
        // Moving to the manager object and back out must not touch the scale, so 2 is expected
        // with either setting.
        EXPECT_EQ(go->transform().localScale(), (Vector3{2, 2, 2}));
        // With no parent given, a taken copy stays under its parent.
        EXPECT_EQ(pool->FastInstantiate({5, 0, 0}, {}), go);
        EXPECT_EQ(go->transform().localPosition(), (Vector3{5, 0, 0}));
        EXPECT_EQ(go->transform().parent(), parentOnCache ? &managerObject->transform() : &lane->transform());
    }
}

TEST_F(FastPoolTest, WithoutWarmOnLoadCopiesAreBornActiveAndThereIsNoSceneCopy) {
    FastPool* pool = FastPoolManager::CreatePool(zombie.get(), false, 2, 0);
    EXPECT_EQ(pool->SceneSource(), nullptr);
    // Only the two preloaded copies exist. With no scene copy at the front, built[1] is the last
    // one preloaded and the first one out.
    ASSERT_EQ(built.size(), 2u);
    auto* w = built[1]->GetComponent<Walker>();
    EXPECT_EQ(w->awakes, 1);
    EXPECT_FALSE(w->isActiveAndEnabled());
    EXPECT_EQ(pool->FastInstantiate({}, {}), built[1]);
    // The copy was active at birth, which enabled it once before it was put away; being handed out
    // makes it two.
    EXPECT_EQ(w->enables, 2);
    GameObject* fresh = pool->FastInstantiate({}, {});
    pool->FastInstantiate({}, {});
    EXPECT_TRUE(fresh->activeInHierarchy());
    // The second call took built[0] and only the third had to build, so the total goes from 2 to
    // 3.
    EXPECT_EQ(built.size(), 3u);
}

TEST_F(FastPoolTest, DeSpawnReturnsToTheTemplatesPoolMakingItWithFiveCopies) {
    GameObject* loose = zombie->Instantiate();
    FastPoolExtension::DeSpawn(zombie.get(), loose);
    FastPool* pool = ZombiePool();
    ASSERT_NE(pool, nullptr);
    // The five copies preloaded with the new pool and the loose one, which was built outside any
    // pool and is taken in all the same, make six.
    EXPECT_EQ(pool->CachedCount(), 6);
    EXPECT_FALSE(loose->activeSelf());
    // The plain Spawn hands the same copy out again.
    EXPECT_EQ(FastPoolExtension::Spawn(zombie.get(), {}), loose);
}

TEST_F(FastPoolTest, SecondManagerAndDuplicatePredefinedPoolsAreErrors) {
    LogCapture log;
    GameObject::Create("Second")->AddComponent<FastPoolManager>();
    EXPECT_EQ(log.Count(LogLevel::Error, "You cannot have more than one instance of FastPoolManager in the scene!"), 1);
    EXPECT_EQ(FastPoolManager::Instance(), manager);

    // A fresh manager with authored pools: two with the same key and one without a template.
    DestroyImmediate(managerObject);
    // Created inactive, so that the manager's Awake waits until the authored pools are in its
    // list; SetActive(true) below sets it going.
    GameObject* holder = GameObject::Create("Authored", nullptr, false);
    auto* authored = holder->AddComponent<FastPoolManager>();
    auto make = [&](const Prefab* prefab, int id) {
        auto p = std::make_shared<FastPool>();
        p->sourcePrefab = prefab;
        // With this set, the pool is filed under customID and not under the id of its template,
        // which lets two entries clash on 7.
        p->useCustomID = true;
        p->customID = id;
        p->PreloadCount = 1;
        authored->predefinedPools.push_back(p);
    };
    make(zombie.get(), 7);
    make(zombie.get(), 7);
    make(nullptr, 8);
    holder->SetActive(true);
    EXPECT_EQ(FastPoolManager::Instance(), authored);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "FastPoolManager has a several pools with the same ID. Please make sure that all your pools "
                        "have unique IDs"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Creating pool with null prefab!"), 1);
    // Of the three entries only the first is kept: the second has the same key, and the third
    // fails to initialise without a template.
    ASSERT_EQ(authored->Pools().size(), 1u);
    EXPECT_NE(FastPoolManager::FindPool(7), nullptr);
    EXPECT_EQ(FastPoolManager::FindPool(8), nullptr);
    EXPECT_TRUE(authored->predefinedPools.empty());
}

TEST_F(FastPoolTest, PoolsAreClearedAtOnceOrOneCopyPerFrame) {
    auto other = std::make_shared<Prefab>("Other", nullptr);
    FastPool* zombies = FastPoolManager::CreatePool(zombie.get(), true, 2, 0);
    FastPool* others = FastPoolManager::CreatePool(other.get(), true, 1, 0);
    // Three copies are cached in the two pools together. One goes on each frame, so the sum falls
    // 2, 1, 0 and then stays there.
    manager->StartCoroutine(manager->CoDestroyPoolSlowly());
    std::vector<int> left;
    for (int i = 0; i < 4; ++i) {
        Frame();
        left.push_back(zombies->CachedCount() + others->CachedCount());
    }
    EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0}));
    Ref<GameObject> sourceCopy(zombies->SceneSource());
    // Clearing takes only the cached copies; the pool and its scene copy remain and can be used
    // again.
    EXPECT_TRUE(sourceCopy);

    FastPool* again = FastPoolManager::CreatePool(other.get(), true, 0, 0);
    // Asking again for a template that already has a pool gives the existing pool and makes no
    // second one.
    EXPECT_EQ(again, others);
    GameObject* copy = others->FastInstantiate({}, {});
    others->FastDestroy(copy);
    Ref<GameObject> held(copy);
    FastPoolManager::DestroyPool(others);
    Frame();
    // DestroyPool takes the cached copies with it, and only the zombie pool is left in the
    // manager.
    EXPECT_FALSE(held);
    EXPECT_EQ(manager->Pools().size(), 1u);
    EXPECT_EQ(FastPoolManager::FindPool(other->GetInstanceID()), nullptr);
}

TEST_F(FastPoolTest, CopiesOutliveTheirManagerSafely) {
    Walker* w = FastPoolExtension::Spawn<Walker>(zombie.get(), {}, nullptr, 1);
    // The only preloaded copy is already out, so this one is built on demand. Both kinds have to
    // cope with losing the manager.
    GameObject* loose = FastPoolExtension::Spawn(zombie.get(), {});
    Ref<GameObject> walkerObject(w->gameObject()), looseObject(loose);
    Destroy(managerObject);
    Frame();
    EXPECT_EQ(FastPoolManager::Instance(), nullptr);
    // A copy must not hold on to a pool that went with its manager, so Pool() gives null and
    // SelfDespawn can tell that there is nowhere to return to.
    EXPECT_EQ(w->Pool(), nullptr);

    LogCapture log;
    // With no pool to take them, both copies are destroyed instead, each with a warning of its
    // own. A spawn has nothing to fall back on, so it logs an error and returns null.
    w->SelfDespawn();
    FastPoolExtension::DeSpawn(zombie.get(), loose);
    EXPECT_EQ(FastPoolExtension::Spawn<Walker>(zombie.get(), {}), nullptr);
    Frame();
    EXPECT_FALSE(walkerObject);
    EXPECT_FALSE(looseObject);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Zombie has no pool to return to (never pooled, or its pool manager is gone); "
                             "destroying it"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Zombie cannot return to a pool: there is no FastPoolManager; destroying it"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is no FastPoolManager in the scene; pools cannot be used"));

    // A new battle gets a new manager and new pools.
    GameObject::Create("NextManager")->AddComponent<FastPoolManager>();
    // The template itself outlived the old manager, so it can fill a new pool under the next one.
    EXPECT_NE(FastPoolExtension::Spawn<Walker>(zombie.get(), {}), nullptr);
}

}  // namespace
}  // namespace rh::pool_test
