# The two set-up commands: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=
# Warnings are errors in `make test` (always) and in CI; the other builds — run, build, install,
# deb, a plain cmake build — show them and go on, unless WERROR=ON is given. All of them use the
# one build folder and configure it each time with their own setting, so going from `make test`
# to `make run` and back compiles the sources again.
WERROR  ?= OFF
DEMO    := $(BUILD)/demo
PREFIX  ?= /usr/local
DESTDIR ?=
SUDO    := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# What the program needs to be built: the compiler, CMake and ncurses (`make run`, `make install`).
RUN_PKGS  := cmake make g++ pkg-config libncurses-dev
# What `make deb` needs beside: dpkg-shlibdeps, which names the package's dependencies.
DEB_PKGS  := $(RUN_PKGS) dpkg-dev
# What `make test` needs beside: GoogleTest, and what the end-to-end scripts drive — tmux, an
# xterm under Xvfb with xdotool and ImageMagick, man, trash-cli, the package tools. (The
# sanitizers' run-time libraries of `make sanitize` come with g++: libasan8, libubsan1, libtsan2.)
TEST_PKGS := $(DEB_PKGS) libgtest-dev libgmock-dev tmux xvfb xauth xterm xdotool imagemagick \
             man-db trash-cli
# What `make bench` needs beside the build: the reference tools and the measuring ones.
BENCH_PKGS := bfs strace time

.PHONY: all deps deps-run program build run test sanitize bench install uninstall deb clean

all: build

# The Debian packages of a list that are not installed yet, installed.
define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

# configure WERROR [OPTIONS]: the build folder configured (again) with warnings as errors or not.
define configure
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DVK_WARNINGS_AS_ERRORS=$(1) $(2) >/dev/null
endef

deps:
	$(call install_missing,$(TEST_PKGS))
deps-run:
	$(call install_missing,$(RUN_PKGS))

# The program and the files it reads beside it in the build folder (help file, font file).
program: deps-run
	$(call configure,$(WERROR))
	@cmake --build $(BUILD) -j $(JOBS) --target veskaro

# Everything: the program, the tools and, with GoogleTest installed, the tests.
build: deps-run
	$(call configure,$(WERROR))
	@cmake --build $(BUILD) -j $(JOBS)

# Without ARGS the program starts on a fresh demo drive C: under the build folder, so that every
# function, deleting included, can be tried again and again, and with a fresh home of its own
# there too (HOME and the XDG folders: its journals, the trash), so that it writes nothing to
# yours. ARGS are the user's own run: passed on as they stand, in the user's own home.
run: program
ifeq ($(strip $(ARGS)),)
	@tools/demo-tree.sh $(DEMO) >/dev/null
	@tools/fresh-home.sh $(BUILD)/demo-home $(BUILD)/veskaro --drive C=$(DEMO)
else
	$(BUILD)/veskaro $(ARGS)
endif

# Every test, with warnings as errors; each test in a home of its own (CMakeLists.txt).
test: deps
	$(call configure,ON,-DVK_TESTS=ON)
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The GoogleTest binaries under AddressSanitizer with UndefinedBehaviorSanitizer, and those whose
# tests start threads under ThreadSanitizer (tools/sanitize.sh), each in a build folder of its own
# beside $(BUILD): $(BUILD)-asan, $(BUILD)-tsan. `make sanitize SANITIZE=tsan` runs the one only.
SANITIZE ?= asan tsan
sanitize: deps
	BUILD=$(BUILD) JOBS=$(JOBS) bash tools/sanitize.sh $(SANITIZE)

# make bench [ARGS="--big --runs 5"]: the clean-up run against GNU find and bfs (bench/README.md),
# in a home of its own, so that its runs' journals do not push the user's out.
bench: program
	$(call install_missing,$(BENCH_PKGS))
	tools/fresh-home.sh $(BUILD)/bench-home bench/run_bench.sh $(BUILD) $(ARGS)

# make install [PREFIX=/usr/local] [DESTDIR=staging]: the program, its data files, the manual
# page, README and licence; what went where is recorded in the build folder, for each DESTDIR.
# make uninstall [DESTDIR=staging]: removes what the last install into that DESTDIR put there,
# and refuses when there was none (or PREFIX is given and is not the one of that install).
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@tools/uninstall.sh --record $(BUILD) "$(DESTDIR)" "$(PREFIX)"

uninstall:
	@tools/uninstall.sh $(BUILD) "$(DESTDIR)" $(if $(filter command line,$(origin PREFIX)),"$(PREFIX)")

# make deb: build/veskaro_VERSION_ARCH.deb, for apt install ./build/veskaro_*.deb
deb: program
	$(call install_missing,$(DEB_PKGS))
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan
