# The two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

PREFIX ?= /usr/local
DESTDIR ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps build run test test-host test-page test-e2e bench fuzz install package clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/keldrane

test: build
	@bash scripts/test.sh $(BUILD)

# Installs the program under PREFIX (staged below DESTDIR when given), with its desktop entry,
# icon and metainfo, so that the desktop lists it among its applications.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same files under /usr, its dependencies worked out by dpkg-shlibdeps.
package: build
	@cd $(BUILD) && cpack -G DEB

# Loads the real project and generated folders in the real window beside the old path of the same
# run, reads the memory after 20 loads, times `keldrane check` and the host's writes; ends with every
# figure beside its target and the floor of the same work on this machine.
bench: build
	@cd e2e && KELDRANE_BINARY="$(CURDIR)/$(BUILD)/keldrane" node bench/run.mjs $(BENCH_ARGS)

# Runs every fuzz target for FUZZ_SECONDS with clang's libFuzzer (installed on first use), in a
# build of its own; failing inputs are kept in fuzz/corpus/<target>/, which `make test` replays.
fuzz:
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) frontend/dist
