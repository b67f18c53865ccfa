#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KsSprite.h"
#include "engine/core/group/KsTypedGroup.h"
#include "platform/runtime/Callback.h"
#include "platform/runtime/Ref.h"

namespace kestrel {

template <typename T>
class KsTypedSpriteGroup;

// A sprite that holds a group of sprites and moves, turns, fades, flips, colours and shows or
// hides them together. It draws nothing of its own: the inner group holds, updates and draws
// the members and answers the group operations. Position, angle and alpha act relative to the
// members (a move by a distance moves every member by that distance); the other properties are
// copied to the members as they are set.
//
// As with groups, KsTypedSpriteGroup<KsSprite> (alias KsSpriteGroup) is the one real class and
// KsTypedSpriteGroup<T> only adds typed accessors. Make it with platform::create.
template <>
class KsTypedSpriteGroup<KsSprite> : public KsSprite {
public:
    using Member = KsGroup::Member;
    using SpriteRef = platform::Ref<KsSprite>;

    explicit KsTypedSpriteGroup(double X = 0, double Y = 0, int maxSize = 0);
    void afterConstruct() override;

    // Makes the class known by name ("kestrel.group.KsTypedSpriteGroup"); run once by the boot.
    static void registerClass();

    // The inner group that holds the members; null after destroy.
    platform::Ref<KsGroup> group;
    // While true, setting x or y does not move the members (setPosition stores its own place).
    bool _skipTransformChildren = false;

    // The member array (the inner group's), or null when there is no inner group.
    KsGroup::MemberArray* _sprites() const { return group ? &group->members : nullptr; }
    KsGroup::MemberArray* get_members() const { return _sprites(); }
    int get_length() const { return group ? group->length : 0; }
    int get_maxSize() const { return group ? group->maxSize : 0; }
    int set_maxSize(int size);

    // --- group operations, handed to the inner group
    virtual SpriteRef add(const SpriteRef& sprite);
    virtual Member recycle(const platform::ClassInfo* objectClass = nullptr,
                           const KsGroup::Factory& objectFactory = nullptr, bool force = false);
    virtual Member remove(const Member& sprite, bool splice = false);
    virtual Member replace(const Member& oldSprite, const Member& newSprite);
    virtual void sort(const KsGroup::Comparison& function, int order = -1);
    virtual platform::Ref<KsTypedGroupIterator> iterator(
        const KsGroup::MemberFilter& filter = nullptr);
    virtual Member getFirstAvailable(const platform::ClassInfo* objectClass = nullptr,
                                     bool force = false);
    virtual int getFirstNull();
    virtual Member getFirstExisting();
    virtual Member getFirstAlive();
    virtual Member getFirstDead();
    virtual int countLiving();
    virtual int countDead();
    virtual Member getRandom(int startIndex = 0, int length = 0);
    virtual void forEach(const KsGroup::MemberFunction& function, bool recurse = false);
    virtual void forEachAlive(const KsGroup::MemberFunction& function, bool recurse = false);
    virtual void forEachDead(const KsGroup::MemberFunction& function, bool recurse = false);
    virtual void forEachExists(const KsGroup::MemberFunction& function, bool recurse = false);
    virtual void forEachOfType(const platform::ClassInfo* objectClass,
                               const KsGroup::MemberFunction& function, bool recurse = false);
    virtual void clear();

    // --- the sprite's own operations
    void destroy() override;
    void kill() override;
    void revive() override;
    void update(double elapsed) override;
    void draw() override;
    void initVars() override;
    void reset(double X, double Y) override;
    void setPosition(double X = 0, double Y = 0) override;
    bool isOnScreen(const platform::Ref<KsCamera>& camera = nullptr) override;
    bool overlapsPoint(const platform::Ref<KsPoint>& point, bool inScreenSpace = false,
                       const platform::Ref<KsCamera>& camera = nullptr) override;
    bool pixelsOverlapPoint(const platform::Ref<KsPoint>& point, int mask = 0xFF,
                            platform::Ref<KsCamera> camera = nullptr) override;
    // Replaces the colour in every member; with fetchPositions, the positions every member
    // returned, joined in member order.
    std::optional<std::vector<platform::Ref<KsPoint>>> replaceColor(
        int color, int newColor, bool fetchPositions = false) override;
    SpriteRef clone() override;
    double get_width() override;
    double get_height() override;
    double set_width(double value) override;
    double set_height(double value) override;

    // --- setters that pass the change on to the members
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_exists(bool value) override;
    bool set_alive(bool value) override;
    KsCameraListRef set_cameras(const KsCameraListRef& cameras) override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_angle(double value) override;
    double set_alpha(double value) override;
    int set_facing(int direction) override;
    bool set_flipX(bool value) override;
    bool set_flipY(bool value) override;
    int set_color(int value) override;
    std::optional<platform::BlendMode> set_blend(std::optional<platform::BlendMode> value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;
    bool set_solid(bool value) override;
    std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override;

    // --- graphics operations a sprite group does not support
    SpriteRef loadGraphicFromSprite(const SpriteRef& sprite) override;
    SpriteRef loadGraphic(const platform::Dynamic& source, bool animated = false,
                          int frameWidth = 0, int frameHeight = 0, bool unique = false,
                          const std::optional<std::string>& key = std::nullopt) override;
    SpriteRef loadRotatedGraphic(const platform::Dynamic& source, int rotations = 16,
                                 int frame = -1, bool antialiasing = false, bool autoBuffer = false,
                                 const std::optional<std::string>& key = std::nullopt) override;
    SpriteRef makeGraphic(int width, int height, int color = -1, bool unique = false,
                          const std::optional<std::string>& key = std::nullopt) override;
    void resetHelpers() override;
    void stamp(const SpriteRef& brush, int x = 0, int y = 0) override;
    void updateColorTransform() override;
    void calcFrame(bool buildPixels = false) override;
    platform::Ref<platform::BitmapData> get_pixels() override;
    platform::Ref<platform::BitmapData> set_pixels(
        const platform::Ref<platform::BitmapData>& pixels) override;
    platform::Ref<KsFrame> set_frame(const platform::Ref<KsFrame>& value) override;
    platform::Ref<KsFramesCollection> set_frames(
        const platform::Ref<KsFramesCollection>& frames) override;

    // --- passing on: calls `function` with every existing member sprite and the value
    template <typename V>
    void transformChildren(void (KsTypedSpriteGroup::*function)(const SpriteRef&, V), V value) {
        KsGroup::MemberArray* sprites = _sprites();
        if (!sprites) return;
        for (int i = 0; i < sprites->length(); ++i) {
            SpriteRef sprite = sprites->get(i).as<KsSprite>();
            if (sprite && sprite->exists) (this->*function)(sprite, value);
        }
    }
    using FloatTransform = void (KsTypedSpriteGroup::*)(const SpriteRef&, double);
    virtual void multiTransformChildren_Float(const std::vector<FloatTransform>& functions,
                                              const std::vector<double>& values);

    // --- the per-member setters
    virtual void xTransform(const SpriteRef& sprite, double x);
    virtual void yTransform(const SpriteRef& sprite, double y);
    virtual void angleTransform(const SpriteRef& sprite, double angle);
    virtual void alphaTransform(const SpriteRef& sprite, double alpha);
    virtual void facingTransform(const SpriteRef& sprite, int facing);
    virtual void flipXTransform(const SpriteRef& sprite, bool flipX);
    virtual void flipYTransform(const SpriteRef& sprite, bool flipY);
    virtual void movesTransform(const SpriteRef& sprite, bool moves);
    virtual void pixelPerfectTransform(const SpriteRef& sprite, std::optional<bool> pixelPerfect);
    virtual void gColorTransform(const SpriteRef& sprite, int color);
    virtual void blendTransform(const SpriteRef& sprite, std::optional<platform::BlendMode> blend);
    virtual void immovableTransform(const SpriteRef& sprite, bool immovable);
    virtual void visibleTransform(const SpriteRef& sprite, bool visible);
    virtual void activeTransform(const SpriteRef& sprite, bool active);
    virtual void solidTransform(const SpriteRef& sprite, bool solid);
    virtual void aliveTransform(const SpriteRef& sprite, bool alive);
    virtual void existsTransform(const SpriteRef& sprite, bool exists);
    virtual void camerasTransform(const SpriteRef& sprite, KsCameraListRef cameras);
    virtual void offsetTransform(const SpriteRef& sprite, platform::Ref<KsPoint> offset);
    virtual void originTransform(const SpriteRef& sprite, platform::Ref<KsPoint> origin);
    virtual void scaleTransform(const SpriteRef& sprite, platform::Ref<KsPoint> scale);
    virtual void scrollFactorTransform(const SpriteRef& sprite,
                                       platform::Ref<KsPoint> scrollFactor);

    // --- the point callbacks: a change of offset, origin, scale or scroll factor reaches the
    // members
    virtual void offsetCallback(const platform::Ref<KsPoint>& offset);
    virtual void originCallback(const platform::Ref<KsPoint>& origin);
    virtual void scaleCallback(const platform::Ref<KsPoint>& scale);
    virtual void scrollFactorCallback(const platform::Ref<KsPoint>& scrollFactor);

private:
    int _initialMaxSize = 0;
};

using KsSpriteGroup = KsTypedSpriteGroup<KsSprite>;

// A sprite group whose members are of type T (KsSprite or a subclass); typed entry points only.
template <typename T>
class KsTypedSpriteGroup : public KsSpriteGroup {
public:
    explicit KsTypedSpriteGroup(double X = 0, double Y = 0, int maxSize = 0)
        : KsSpriteGroup(X, Y, maxSize) {}

    // The member in slot `index` as a T, or null.
    platform::Ref<T> member(int index) const {
        return group ? group->members.get(index).template as<T>() : nullptr;
    }
    platform::Ref<T> add(const platform::Ref<T>& sprite) {
        return KsSpriteGroup::add(sprite).template as<T>();
    }
    using KsSpriteGroup::add;
};

}  // namespace kestrel
