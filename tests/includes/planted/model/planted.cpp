// A model source that reaches the operating system itself: the check must refuse it.
#include <unistd.h>
