/* Preloaded into Wine's 32-bit processes when they run under the processor
 * emulator (see scripts/i386.sh); plain C, built with gcc -m32 and no C library
 * of its own, so that no 32-bit development files are needed.
 *
 * At start-up, Wine reserves the address space it may hand out with mmap hints
 * and MAP_FIXED_NOREPLACE, splitting every range it does not get down to 64 KiB
 * pieces. The emulator gives its guest only QEMU_RESERVED_VA bytes of address
 * space, so every hint above that fails, slowly (an emulated system call and an
 * address search each): about 65,000 mmap/munmap pairs for the top half of the
 * 4 GiB space. Here such a request fails at once, as the kernel would answer it;
 * below that limit the hint is passed on without the flag, which the emulator
 * honours whenever the range is free (and Wine checks the address it gets). */

typedef unsigned int size_t;
typedef long long off64_t;

#define RTLD_NEXT ((void *)-1l)
#define MAP_FIXED_NOREPLACE 0x100000
#define EEXIST 17
#define MAP_FAILED ((void *)-1)

void *dlsym(void *handle, const char *name);
char *getenv(const char *name);
unsigned long strtoul(const char *text, char **end, int base);
int *__errno_location(void);

static unsigned long guest_limit(void) {
  static unsigned long limit;
  if (!limit) {
    const char *text = getenv("QEMU_RESERVED_VA");
    limit = text ? strtoul(text, 0, 0) : 0;
    if (!limit) limit = ~0ul;
  }
  return limit;
}

static int beyond_guest_space(void *addr, size_t length, int flags) {
  const unsigned long start = (unsigned long)addr;
  if (!(flags & MAP_FIXED_NOREPLACE)) return 0;
  return start >= guest_limit() || length > guest_limit() - start;
}

void *mmap(void *addr, size_t length, int prot, int flags, int fd, long offset) {
  static void *(*next)(void *, size_t, int, int, int, long);
  if (beyond_guest_space(addr, length, flags)) {
    *__errno_location() = EEXIST;
    return MAP_FAILED;
  }
  if (!next) *(void **)&next = dlsym(RTLD_NEXT, "mmap"); /* the POSIX way to a function pointer */
  return next(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset);
}

void *mmap64(void *addr, size_t length, int prot, int flags, int fd, off64_t offset) {
  static void *(*next)(void *, size_t, int, int, int, off64_t);
  if (beyond_guest_space(addr, length, flags)) {
    *__errno_location() = EEXIST;
    return MAP_FAILED;
  }
  if (!next) *(void **)&next = dlsym(RTLD_NEXT, "mmap64");
  return next(addr, length, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset);
}
