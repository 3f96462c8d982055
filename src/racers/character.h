#pragma once
// The common base of every racer, the player's and the computer's. The path parks a racer
// on a point through its point references and follows it through its two callbacks; how
// a hop is requested and flown is the business of the racer kinds built on this base.

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class Point;
class StopPoint;

class Character : public platform::Component {
public:
    // A racer is always a player or a computer racer.
    ~Character() override = 0;

    // Written by the path (parking and the arrival handler), never by the racer itself.
    platform::Ref<Point> CurrentPointAt;
    platform::Ref<StopPoint> CurrentStopPointAt;
    platform::Ref<Point> NextPoint;  // none once the racer stands on the finish

    // Raised when a hop begins, and when it ends with the point reached.
    platform::Callback<Character&> BeganToMoveToNextWayPoint;
    platform::Callback<Character&, Point&> ReachedWayPoint;

    // The hop request and in-flight flag. Writing true raises it when it is down; writing
    // false is ignored, since only the racer's own arrival may lower it.
    bool IsMovingToTheNextPoint() const { return isMovingToTheNextPoint; }
    void IsMovingToTheNextPoint(bool value);

    // Called once for every racer when the race begins; the racer kinds extend it.
    virtual void Initialize();
    // Called by the path when the racer has reached the finish.
    virtual void Deactivate();

private:
    bool isMovingToTheNextPoint = false;
};

}  // namespace starhop
