# The two set-up commands: `make run` and `make test`.
BUILD   ?= build
TYPE    ?= RelWithDebInfo
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
ARGS    ?=
# Warnings are errors in the builds of `make test` and CI; a plain cmake build keeps them warnings.
WERROR  ?= ON
DEMO    := $(BUILD)/demo
PREFIX  ?= /usr/local
DESTDIR ?=
SUDO    := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PKGS    := cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev tmux \
           xvfb xauth xterm xdotool imagemagick man-db dpkg-dev trash-cli

# What `make bench` needs beside the build: the reference tools and the measuring ones.
BENCH_PKGS := bfs strace time

.PHONY: all deps configure build run test bench install uninstall deb clean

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

deps:
	$(call install_missing,$(PKGS))

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(TYPE) -DVK_WARNINGS_AS_ERRORS=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without ARGS the program starts on a fresh demo drive C: under the build folder, so that every
# function, deleting included, can be tried again and again; ARGS are passed on as they stand.
run: build
ifeq ($(strip $(ARGS)),)
	@tools/demo-tree.sh $(DEMO) >/dev/null
	$(BUILD)/veskaro --drive C=$(DEMO)
else
	$(BUILD)/veskaro $(ARGS)
endif

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# make bench [ARGS="--big --runs 5"]: the clean-up run against GNU find and bfs (bench/README.md).
bench: build
	$(call install_missing,$(BENCH_PKGS))
	bench/run_bench.sh $(BUILD) $(ARGS)

# make install [PREFIX=/usr/local] [DESTDIR=staging]: the program, its data files, the manual
# page, README and licence; make uninstall removes exactly what the last install put there (in
# the same DESTDIR).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@printf '%s' "$(DESTDIR)" >$(BUILD)/install_destdir

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "uninstall: nothing was installed from $(BUILD)"; exit 1; }
	@tools/uninstall.sh $(BUILD)/install_manifest.txt "$$(cat $(BUILD)/install_destdir 2>/dev/null)"

# make deb: build/veskaro_VERSION_ARCH.deb, for apt install ./build/veskaro_*.deb
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
