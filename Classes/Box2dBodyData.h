#pragma once

class b2Body;
struct b2FixtureDef;

/// Points per physics metre, everywhere on the field.
constexpr float kPointsPerMetre = 32;

/// What a fixture belongs to; recorded only.
enum BodyType : int {
    BodyTypeBubble = 2,
    BodyTypeSplash = 3,
};

/// The user-data record of one physics fixture. The physics layer owns every record and
/// deletes one only after its body is gone and it was marked waiting to be destroyed.
class Box2dBodyData {
public:
    explicit Box2dBodyData(BodyType bodyType) : _bodyType(bodyType) {}
    virtual ~Box2dBodyData() = default;

    virtual bool getWaitDestory() const { return _waitDestory; }
    virtual void setWaitDestory(bool waitDestory) { _waitDestory = waitDestory; }
    BodyType getBodyType() const { return _bodyType; }

    /// Gives `fixture` a new record of `bodyType`, owned by the current physics layer.
    static void attachNewRecord(b2FixtureDef& fixture, BodyType bodyType);
    /// Marks the records of `body`'s fixtures waiting to be destroyed, then destroys the body.
    static void destroyBody(b2Body* body);
    void setBodyType(BodyType bodyType) { _bodyType = bodyType; }

private:
    BodyType _bodyType;
    bool _waitDestory = false;
};
