/*
 * Raises the object lists' EListError failures with fixed texts, and works out how much a list's
 * capacity grows in one step.
 */
#include "zip/classlib/object_list.h"

#include <string>

#include "platform/exceptions.h"

namespace zip {

void RaiseListIndexError() { throw EListError("List Index Error"); }

void RaiseNotInList(const TObject& object) {
    throw EListError(std::string("tObject ") + object.ClassName() + " not in item list");
}

void RaiseSortedPut() { throw EListError("Cannot <Put> an Object in a sorted list!"); }

void RaiseDuplicate() { throw EListError("Duplicate Object index"); }

// Example: 0 grows to 4, 4 to 8, 8 to 16, 16 to 32, and each step after that adds 16.
int GrownCapacity(int capacity) { return capacity + (capacity > 8 ? 16 : capacity > 4 ? 8 : 4); }

}  // namespace zip
