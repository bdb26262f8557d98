package org.marevelle.phonetest;

/**
 * Loads the game's library into a VM that has none of the shell's classes: the load must succeed, say
 * that the callbacks are not bound, and leave no exception pending (the next Java call would throw it).
 */
public final class NoShellLoad {
    private NoShellLoad() {}

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[0]);
        System.out.println("NoShellLoad: loaded twice, the VM goes on");
    }
}
